<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>ProductName</name>
    <message>
        <source>Quillmere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ORVIK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Errore durante il salvataggio dei dati dell’immagine nell’applicazione host</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigatore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra l'intera immagine; trascina il riquadro per spostare la vista.</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cronologia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;I passaggi di questa sessione. Fai clic su uno per tornarci.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cambia cronologia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Passa dalla cronologia attuale a quella precedente all’ultima modifica.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Termina gruppo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Chiude il gruppo di passaggi aperto.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nuovo documento&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Crea un nuovo documento dal passaggio attuale.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Crea punto di controllo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Conserva il passaggio attuale come punto di controllo con nome, che resta quando altri passaggi vengono rimossi.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elimina passaggi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove il passaggio scelto e tutti i successivi.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Comprimi gruppo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Conserva solo l’ultimo di una serie di passaggi uguali.</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anteprima&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’immagine com’è al passaggio attuale.</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Immagine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dimensioni, modello di colore e profondità dell’immagine.</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>Crea nuovo documento</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>Crea punto di controllo</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>Elimina passaggi</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>Comprimi gruppo</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Nuovo documento</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>Crea punto di controllo</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>Origine del pennello storia</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Comprimi</translation>
    </message>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cronologia delle modifiche&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic su un passaggio per tornarci.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modifica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Comandi per la selezione e la maschera.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina per spostare l'immagine nella vista.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic per ingrandire, Alt+clic per ridurre.</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione rettangolare&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina per selezionare un rettangolo.</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione ellittica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina per selezionare un'ellisse.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione a mano libera&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Disegna il contorno dell'area da selezionare.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione poligonale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic sui vertici; doppio clic per chiudere.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Carica progetto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre un progetto salvato con maschera ed elenchi di colori.</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Salva progetto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Salva il lavoro per continuare più tardi.</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Chroma key&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove uno sfondo di colore uniforme, come un green screen.</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rifinisci bordi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Migliora il bordo del ritaglio, ad esempio i capelli.</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfondo personalizzato&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra il ritaglio su un'immagine a scelta.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Come fare...&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Collegamenti a brevi lezioni e video.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione rapida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dipingi sull'oggetto da tenere; il bordo viene trovato da solo.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello magico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tiene o elimina i pixel in base ai colori degli elenchi.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello sfocatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ammorbidisce il bordo della maschera dove dipingi.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomma per sfondo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rende trasparente l'area dipinta.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello desaturazione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove gli aloni di colore del vecchio sfondo.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello storia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ridipinge l'immagine originale.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Segna cosa tenere e cosa togliere, poi premi Applica.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colori da tenere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colori dell'oggetto; il pennello magico li tiene.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contagocce colori da tenere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic sull'immagine per aggiungere un colore da tenere.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elimina colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove il colore scelto dall'elenco.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colori da togliere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colori dello sfondo; il pennello magico li toglie.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contagocce colori da togliere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic sull'immagine per aggiungere un colore da togliere.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elimina colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove il colore scelto dall'elenco.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Carica colori&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legge entrambi gli elenchi di colori da un file.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Salva colori&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scrive entrambi gli elenchi di colori in un file.</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transizione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto morbidamente un colore sfuma negli altri.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Priorità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Un colore con priorità più alta prevale su quelli simili.</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vista maschera&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sceglie come mostrare il risultato.</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfondo trasparente&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il ritaglio su una scacchiera.</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfondo colorato&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il ritaglio su un colore a scelta.</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Maschera a mezzitoni&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il bianco resta, il nero si toglie, il grigio in parte.</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Trova aree non selezionate&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ogni pixel tenuto in parte appare in un unico grigio.</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Benvenuto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Posa il puntatore su un comando per leggere qui cosa fa. Segna cosa tenere e cosa togliere, poi premi Applica.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load Project</source>
        <translation>Carica progetto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salva progetto</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Chroma key</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>Rifinisci bordi</translation>
    </message>
    <message>
        <source>User's Background</source>
        <translation>Sfondo personalizzato</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Centro di apprendimento</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selezione rapida</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Pennello magico</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pennello sfocatura</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>Pennello gomma</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>Pennello desaturazione</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pennello ripristino</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Colore di sfondo</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>Contagocce: tenere</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>Contagocce: togliere</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>Elimina colore</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>Carica elenco colori</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>Salva elenco colori</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transizione</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>Colori da tenere</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>Colori da togliere</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>Come si fa?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Cronologia</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>Cambia vista...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>Mostra sfondo trasparente</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>Mostra sfondo colorato</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>Mostra maschera a mezzitoni</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>Mostra maschera a tre toni</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>Strumento Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Strumento Zoom</translation>
    </message>
    <message>
        <source>Refine</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Refine Edges</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Apri immagine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Carica un'immagine da un file.</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Salva immagine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scrive il risultato in un file.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stampa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Stampa il risultato.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la guida utente.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Informazioni&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra versione e licenza.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Applica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restituisce il ritaglio all'immagine e chiude.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferenze&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lingua, aspetto, suggerimenti e scorciatoie.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annulla&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Annulla l'ultimo passaggio.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ripeti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ripete il passaggio annullato.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Adjust:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Cutout</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Show Selection</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Reset</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Area to Adjust&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Specify the type of an area to change. Choose &lt;strong&gt;Selection&lt;/strong&gt; to change the selection outline, or &lt;strong&gt;Cutout&lt;/strong&gt; to tweak the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The maximum width of a line made by the brush (in pixels).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The degree of blurriness of the outer edge of the brush.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Show Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If the check-box is enabled, the selection is always displayed. If it is disabled, the selection is displayed only when editing and remains hidden for the rest of the time.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter specifies the width of the area around the selection/cutout, where the edge refinement is applied.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Threshold&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter specifies the brightness/color range of pixels that will be deleted when increasing the parameter.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter increases the smoothness of the transition within the specified area.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Smoothness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter smoothes the corners of the area, makes the selection/mask contour smoother.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feather&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter softens the transition between the selection/object and the surrounding background creating a semi-transparent area.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contrast&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter sharpens the edges of the selection/object.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Shift&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter reduces or enlarges the selection/object within the transition area changing the transparency of the semi-transparent pixels.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter (only for &lt;b&gt;Cutout&lt;/b&gt;) decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Reset&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;All changes made in this mode will be canceled and the parameters will be set to default values.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Size</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Hardness</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Transition</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Transition</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Smoothness</translation>
    </message>
    <message>
        <source>Feather</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Feather</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Shift</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Shift</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>View Mode:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Refine Radius</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Restore Edge</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refine Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to more accurately define the area of &#x200B;&#x200B;edge refinement for the selection or mask (blue zone).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restore Edge&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool restores the original selection/mask (red zone).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to remove strokes, both blue and red.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Original</translation>
    </message>
    <message>
        <source>Direct</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Inverted Mask</translation>
    </message>
    <message>
        <source>On Black</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On Black</translation>
    </message>
    <message>
        <source>On White</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On White</translation>
    </message>
    <message>
        <source>On Background</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On Custom Background</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Background</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Background</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Uniform</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Non-Uniform</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Drop Colors</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Keep Colors</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Default</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Default</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Using three color plates, determine the colors that should be deleted. Click on a plate to activate the eyedropper tool and sample a color from the image. Double-click on a plate to call the color selection dialog. Right-click on a color plate to clear it.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Background&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Select a type of your image&apos;s background. Depending on the chosen option, the program will use different pixel removing methods.&lt;br&gt;Use the &lt;b&gt;Uniform&lt;/b&gt; option for removing monochrome backgrounds as in blue screen or green screen images.&lt;br&gt;Use the &lt;b&gt;Non-Uniform&lt;/b&gt; option for images with an uneven background.&lt;br&gt;The &lt;b&gt;Gradient&lt;/b&gt; option is intended for removing gradient backgrounds.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drop Colors/Keep Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The higher the &lt;b&gt;Drop Colors&lt;/b&gt; value, the more shades of the specified color will be removed from the image.&lt;br&gt;The higher the &lt;b&gt;Keep Colors&lt;/b&gt; value, the more shades of the specified color remain in the image.&lt;br&gt;The range between these two parameters determines the number of pixels that become translucent.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The parameter decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter blurs the fragment&apos;s edges.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object in the Image Window.</translation>
    </message>
</context>
</TS>
