<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>ProductName</name>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>ORVIK</source>
        <translation>ORVIK</translation>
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
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Benvenuto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Posa il puntatore su un comando per leggere qui cosa fa. Segna cosa tenere e cosa togliere, poi premi Applica.</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Impostazioni strumento</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Errore durante l’apertura di %1:
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigatore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra l&apos;intera immagine; trascina il riquadro per spostare la vista.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Adatta</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Aumenta scala</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigatore</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Riduci scala</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scala</translation>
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
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Sostituisci</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Sottrai</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolleranza</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Durezza pennello</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Dimensione pennello</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>Valori predefiniti</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>Sfocatura</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calcola</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Pulisci</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>Colori da rimuovere</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>Colori da mantenere</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>Regolazione fine</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>Recupero primo piano</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensibilità</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Intensità</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Usa Lab</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>Usa priorità</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dimensione pennello&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il diametro del pennello in pixel.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Durezza pennello&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nitidezza del bordo del pennello; valori bassi danno un bordo più morbido.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valori predefiniti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Riporta le impostazioni dello strumento ai valori predefiniti.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sostituisci&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ogni tratto inizia una nuova selezione.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aggiungi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;I tratti si aggiungono alla selezione.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sottrai&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;I tratti tolgono aree dalla selezione.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolleranza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto la selezione può estendersi ai colori simili.</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfocatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto il pennello ammorbidisce il bordo della maschera.</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Campionamento&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Se attivo, il pennello cancella solo i colori simili a quello sotto il puntatore all’inizio del tratto.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Calcola&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il pennello ricava dagli elenchi di colori quali pixel mantenere.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pulisci&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il pennello rimuove tutto ciò su cui dipinge.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ripristina&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il pennello mantiene tutto ciò su cui dipinge.</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto il colore di recupero sostituisce lo sfondo nei pixel del bordo.</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Regolazione fine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Impostazioni che decidono come trattare i pixel mantenuti in parte.</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recupero primo piano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ripristina il colore dell’oggetto nei pixel del bordo mescolati allo sfondo (solo modalità Calcola).</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sensibilità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sposta l’equilibrio tra pixel mantenuti e rimossi.</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colori da mantenere/rimuovere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’intervallo tra i due valori decide quali pixel diventano semitrasparenti.</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Usa Lab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Confronta i colori nello spazio colore Lab, più vicino alla percezione dell’occhio.</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Usa priorità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tiene conto della priorità di ogni colore negli elenchi.</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto colore toglie ogni tratto.</translation>
    </message>
    <message>
        <source>A</source>
        <comment>angle</comment>
        <translation>A</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina per spostare l&apos;immagine nella vista.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione ellittica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascina per selezionare un&apos;ellisse.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione a mano libera&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Disegna il contorno dell&apos;area da selezionare.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione poligonale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic sui vertici; doppio clic per chiudere.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>The project %1 could not be saved:
%2</source>
        <translation>Impossibile salvare il progetto %1:
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Chiudi senza salvare</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>La finestra deve chiudersi e le sue modifiche non sono state salvate. Salvarle prima come progetto
%1
?

Senza risposta, verranno salvate lì tra %2 secondi.</translation>
    </message>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfondo personalizzato&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra il ritaglio su un&apos;immagine a scelta.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Come fare...&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Collegamenti a brevi lezioni e video.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selezione rapida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dipingi sull&apos;oggetto da tenere; il bordo viene trovato da solo.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomma per sfondo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rende trasparente l&apos;area dipinta.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello desaturazione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove gli aloni di colore del vecchio sfondo.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello storia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ridipinge l&apos;immagine originale.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Segna cosa tenere e cosa togliere, poi premi Applica.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colori da tenere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colori dell&apos;oggetto; il pennello magico li tiene.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contagocce colori da tenere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic sull&apos;immagine per aggiungere un colore da tenere.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elimina colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove il colore scelto dall&apos;elenco.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colori da togliere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colori dello sfondo; il pennello magico li toglie.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contagocce colori da togliere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic sull&apos;immagine per aggiungere un colore da togliere.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elimina colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove il colore scelto dall&apos;elenco.</translation>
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
        <source>User&apos;s Background</source>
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
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigatore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra l&apos;intera immagine; trascina il riquadro per spostare la vista.</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>Un elenco contiene al massimo 5 colori</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Apri immagine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Carica un&apos;immagine da un file.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Applica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restituisce il ritaglio all&apos;immagine e chiude.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferenze&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lingua, aspetto, suggerimenti e scorciatoie.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annulla&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Annulla l&apos;ultimo passaggio.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ripeti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ripete il passaggio annullato.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Informazioni sul programma</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Applica il risultato all’immagine</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Carica immagine da file</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Stampa l’immagine risultante</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salva l’immagine risultante in un file</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Annulla il risultato</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Elaborazione in batch</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Condividi</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Esegui&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Calcola il risultato.</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annulla&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Chiude senza applicare il risultato.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elaborazione in batch&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elabora molti file con le stesse impostazioni.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Condividi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Invia il risultato a un social network o per e-mail.</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>Regola:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selezione</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Scontorno</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>Mostra selezione</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>Raggio</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Recupero bordi</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Desaturazione</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Area da regolare&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Indicate il tipo di area da modificare: &lt;strong&gt;Selezione&lt;/strong&gt; cambia il contorno della selezione, &lt;strong&gt;Scontorno&lt;/strong&gt; ritocca i bordi dell’oggetto estratto.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modalità vista&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegliete come visualizzare la selezione o l’oggetto.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dimensione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La larghezza massima di un tratto del pennello (in pixel).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Durezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Il grado di sfocatura del bordo esterno del pennello.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mostra selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casella attiva, la selezione è sempre visibile. Disattivata, appare solo durante la modifica e resta nascosta per il resto del tempo.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Raggio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La larghezza dell’area attorno alla selezione o allo scontorno in cui si migliorano i bordi.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Soglia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;L’intervallo di luminosità o colore dei pixel eliminati aumentando il valore.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transizione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Rende più morbida la transizione nell’area indicata.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Smussatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrotonda gli angoli dell’area e rende più morbido il contorno della selezione o della maschera.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfumatura bordi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ammorbidisce la transizione tra la selezione o l’oggetto e lo sfondo creando un’area semitrasparente.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contrasto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rende più nitidi i bordi della selezione o dell’oggetto.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Spostamento&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Riduce o allarga la selezione o l’oggetto nell’area di transizione cambiando l’opacità dei pixel semitrasparenti.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recupero bordi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sostituisce i colori dei pixel semitrasparenti del bordo con quelli dei pixel opachi vicini.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturazione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Riduce (solo per lo &lt;b&gt;Scontorno&lt;/b&gt;) la saturazione dei pixel semitrasparenti sui bordi dell’oggetto.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ripristina&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tutte le modifiche fatte in questa modalità vengono annullate e i parametri tornano ai valori predefiniti.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>Durezza</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Soglia</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transizione</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smussatura</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Sfumatura bordi</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrasto</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Spostamento</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>Vista:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>Migliora raggio</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>Ripristina bordo</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Migliora raggio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento permette di definire con più precisione l’area di miglioramento dei bordi della selezione o maschera (zona blu).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ripristina bordo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento ripristina la selezione o maschera originale (zona rossa).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento cancella i tratti, sia blu sia rossi.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>Direct</source>
        <translation>Scala di grigi</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maschera</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>Maschera invertita</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>Su nero</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>Su bianco</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>Su sfondo personalizzato</translation>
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
        <translation>Rifinisci bordi</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Selezione ellittica</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Selezione a mano libera</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Selezione poligonale</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>Selezione rettangolare</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>Termina %1</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>Colori</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Sfondo</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Uniforme</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>Non uniforme</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Sfumatura</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>Colori da rimuovere</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>Colori da mantenere</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Recupero bordi</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Desaturazione</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Sfocatura</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con i tre campioni indicate i colori da eliminare. Un clic su un campione attiva il contagocce per prelevare un colore dall’immagine. Un doppio clic apre la scelta del colore; il clic destro lo svuota.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfondo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegliete il tipo di sfondo dell’immagine; a seconda dell’opzione il programma rimuove i pixel in modo diverso.&lt;br&gt;&lt;b&gt;Uniforme&lt;/b&gt; per sfondi monocromatici come blue o green screen.&lt;br&gt;&lt;b&gt;Non uniforme&lt;/b&gt; per sfondi irregolari.&lt;br&gt;&lt;b&gt;Sfumatura&lt;/b&gt; rimuove gli sfondi sfumati.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colori da rimuovere/mantenere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Più alto è &lt;b&gt;Colori da rimuovere&lt;/b&gt;, più tonalità del colore indicato vengono rimosse.&lt;br&gt;Più alto è &lt;b&gt;Colori da mantenere&lt;/b&gt;, più tonalità restano nell’immagine.&lt;br&gt;L’intervallo tra i due determina quanti pixel diventano semitrasparenti.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recupero bordi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sostituisce i colori dei pixel semitrasparenti del bordo con quelli dei pixel opachi vicini.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturazione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Riduce la saturazione dei pixel semitrasparenti sui bordi dell’oggetto.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfocatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sfoca i bordi dell’oggetto.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modalità vista&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegliete come visualizzare la selezione o l’oggetto nella finestra immagine.</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>Raggio sfocatura</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Raggio sfocatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La larghezza dell’area del bordo sfocata, in pixel.</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>???</source>
        <comment>progress bar button</comment>
        <translation>???</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Interrompi</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Applica immagine</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pennello sfocatura</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>Riduci dimensione pennello</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>Aumenta dimensione pennello</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>Cancella fuori dalla selezione</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>Cancella selezione</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandi</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Pannello di controllo</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>Pennello desaturazione</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleziona</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>Contagocce: rimuovi</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>Pennello gomma</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Strumento Mano</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverti selezione</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>Contagocce: mantieni</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Pennello magico</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Modalità manuale</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Strumento di selezione successivo</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>Selezione oggetto</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Apri progetto</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>Altri strumenti</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selezione rapida</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pennello ripristino</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salva progetto</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>Cambia contagocce</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Strumento Zoom</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>Mascheratura</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>The page could not be opened. Copy its address into a web browser:

%1</source>
        <translation>Impossibile aprire la pagina. Copiare il suo indirizzo in un browser web:

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Pagina iniziale di %1...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Apri...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Esegui</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Salva...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;guida...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>Informazioni su ORVIK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>Sito web di ORVIK</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferenze...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Adatta alla vista</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Pannello suggerimenti</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Tasti di scelta rapida</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Scala iniziale</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Scala dell’interfaccia</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema dell’interfaccia</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Blocca il pannello di controllo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sotto la finestra immagine</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sotto il pannello impostazioni</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>Fai doppio clic per cambiare un tasto rapido</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La scheda video &lt;%1&gt; non supporta le funzioni richieste:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Dimensione texture troppo piccola: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Fasi di fusione insufficienti: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato texture non supportato: %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>La scheda video «%1» non supporta la mappatura delle texture sulle linee.
Non tutte le funzioni di visualizzazione di questo programma funzioneranno</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> Mappatura texture sulle linee non supportata
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Impossibile inizializzare l’accelerazione hardware:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Non è stato trovato alcun acceleratore grafico 3D.
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

Il driver adatto della scheda video non è installato,
oppure il sistema è stato avviato in modalità provvisoria (servizi e driver limitati).
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

Inviate il file di registro «ORVIK.log» a %1.
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>Anti-alias</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>Sottrai dalla selezione</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>Sfumatura bordi</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>Proporzioni fisse</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>Dimensione fissa</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>Dal centro</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>Altezza</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>Aggiungi alla selezione</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>Interseca con la selezione</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>Nuova selezione</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>Stile</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>Larghezza</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensità, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto ogni tratto rende trasparente l’area dipinta.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanta parte dell’immagine originale riporta ogni tratto.</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfumatura bordi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ammorbidisce il bordo della selezione per il numero di pixel indicato.</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anti-alias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Smussa i bordi seghettati della selezione.</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dal centro&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La forma cresce dal punto in cui si inizia a trascinare.</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Altezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’altezza della forma in pixel.</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Larghezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La larghezza della forma in pixel.</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stile&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Normale: trascinamento libero. Proporzioni fisse: mantiene il rapporto tra larghezza e altezza. Dimensione fissa: traccia la dimensione indicata.</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nuova selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nuova area sostituisce la selezione attuale.</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aggiungi alla selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nuova area si aggiunge alla selezione attuale.</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sottrai dalla selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nuova area viene tolta dalla selezione attuale.</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Interseca con la selezione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Resta selezionata solo l’area comune alla nuova forma e alla selezione attuale.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Il livello è vuoto</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Predefiniti</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Tipi di immagine</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Selezionate il file da aprire</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annullato dall’utente</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato di file non valido</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>Perdita di dati</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>Scrivendo un file con estensione «%1» si perderà: %2.
Cambiare il formato in «%3»?</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Profilo</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>Livelli non raster</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>Oggetti avanzati</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>Tracciati</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Selezioni</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Spazio colore</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profondità di bit</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Informazioni Orvik</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>Impossibile salvare %1:</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>Impossibile aprire %1:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>Il lavoro attuale resta invariato.</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Predefinito Quillmere</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>Carica predefinito da</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>Salva il predefinito attuale come</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Le guide sono bloccate</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>Guide...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>Elimina guida</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>Blocca guide</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Cancella guide</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la finestra per posizionare le guide per angolo e posizione.</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elimina guida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove la guida sotto il puntatore.</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blocca guide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Impedisce di spostare o eliminare le guide.</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cancella guide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rimuove tutte le guide.</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cursori colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Trascinate un cursore o digitate un valore per cambiare una componente del colore.</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>Livelli</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>Luminosità/Contrasto</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>Vividezza/Saturazione</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Tonalità/Saturazione</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Bilanciamento colore</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverti</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Soglia</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterizza</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Bianco e nero</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>Filtro fotografico</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>Mappa sfumatura</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>Mappa sfumatura disturbo</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Correzione colore selettiva</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>LUT 3D</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Esposizione</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>Rossi</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>Gialli</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>Verdi</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>Ciano</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>Blu</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Colora</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>Luminosità</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>Colora</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>Colori</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Ciano</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>Giallo</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Nero</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Relativo</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>Ombre</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>Mezzitoni</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>Luci</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Mantieni luminosità</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>Densità</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Mantieni luminosità</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Smusso</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Incisione</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>Interno</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Esterno</translation>
    </message>
</context>
</TS>
