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
</context>
</TS>
