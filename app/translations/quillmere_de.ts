<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Fehler beim Zurückschreiben der Bilddaten an die Host-Anwendung</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt das ganze Bild; ziehen Sie den Rahmen, um die Ansicht zu verschieben.</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Verlauf&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Schritte dieser Sitzung. Klicken Sie auf einen, um dorthin zurückzukehren.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Verlauf wechseln&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wechselt zwischen dem aktuellen Verlauf und dem vor der letzten Änderung.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gruppe beenden&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Schließt die offene Gruppe von Schritten.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Neues Dokument&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Beginnt ein neues Dokument mit dem aktuellen Schritt.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Prüfpunkt erstellen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Behält den aktuellen Schritt als benannten Prüfpunkt, der beim Entfernen anderer Schritte erhalten bleibt.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schritte löschen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt den gewählten Schritt und alle späteren.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gruppe zusammenfassen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Behält nur den letzten einer Reihe gleicher Schritte.</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vorschau&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Bild im Zustand des aktuellen Schritts.</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bild&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Größe, Farbmodell und Bittiefe des Bildes.</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>Neues Dokument erstellen</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>Prüfpunkt erstellen</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>Schritte löschen</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>Gruppe zusammenfassen</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Neues Dokument</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>Prüfpunkt erstellen</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>Quelle für den Protokollpinsel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Zusammenfassen</translation>
    </message>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Verlauf der Änderungen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie auf einen Schritt, um dorthin zurückzukehren.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bearbeiten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Befehle für die Auswahl und die Maske.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hand&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen, um das Bild in der Ansicht zu verschieben.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken zum Vergrößern, Alt+Klick zum Verkleinern.</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rechteckauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen, um ein Rechteck auszuwählen.</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ellipsenauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen, um eine Ellipse auszuwählen.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Freihandauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Umfahren Sie den auszuwählenden Bereich.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Polygonauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie die Ecken an; Doppelklick schließt.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Projekt laden&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet ein gespeichertes Projekt mit Maske und Farblisten.</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Projekt speichern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Speichert die Arbeit, um später fortzufahren.</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Chroma Key&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt einen einfarbigen Hintergrund, etwa einen Greenscreen.</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Kanten verfeinern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verbessert den Rand der Freistellung, etwa bei Haaren.</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eigener Hintergrund&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt die Freistellung über einem Bild Ihrer Wahl.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anleitung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Links zu kurzen Lektionen und Videos.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schnellauswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Malen Sie über das zu behaltende Objekt; die Kante wird gefunden.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zauberpinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Behält oder entfernt Pixel nach den Farben der Listen.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weichzeichner&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Macht den Maskenrand weich, wo Sie malen.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hintergrund-Radierer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Macht den bemalten Bereich transparent.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Entsättigungspinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt Farbsäume des alten Hintergrunds.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Protokollpinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Malt das ursprüngliche Bild zurück.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Markieren Sie, was bleibt und was entfällt, dann klicken Sie auf Anwenden.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Behaltene Farben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Farben des Objekts; der Zauberpinsel behält sie.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pipette für behaltene Farben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie ins Bild, um eine Farbe zum Behalten hinzuzufügen.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe löschen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt die gewählte Farbe aus der Liste.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Entfernte Farben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Farben des Hintergrunds; der Zauberpinsel entfernt sie.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pipette für entfernte Farben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie ins Bild, um eine zu entfernende Farbe hinzuzufügen.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe löschen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt die gewählte Farbe aus der Liste.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farben laden&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Liest beide Farblisten aus einer Datei.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farben speichern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Schreibt beide Farblisten in eine Datei.</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Übergang&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie weich eine Farbe in die anderen übergeht.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Priorität&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Eine Farbe mit höherer Priorität gewinnt gegen ähnliche.</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Maskenansicht&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legt fest, wie das Ergebnis gezeigt wird.</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transparenter Hintergrund&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Freistellung über einem Schachbrett.</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbiger Hintergrund&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Freistellung über einer Farbe Ihrer Wahl.</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Halbtonmaske&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Weiß bleibt, Schwarz entfällt, Grau bleibt teilweise.</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Unausgewählte Bereiche finden&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Jedes teilweise behaltene Pixel erscheint in einem Grau.</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Willkommen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigen Sie auf ein Element, um hier seine Beschreibung zu lesen. Markieren Sie, was bleibt und was entfällt, dann klicken Sie auf Anwenden.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load Project</source>
        <translation>Projekt laden</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Chroma Key</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>Kanten verfeinern</translation>
    </message>
    <message>
        <source>User's Background</source>
        <translation>Eigener Hintergrund</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Lernbereich</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Schnellauswahl</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Zauberpinsel</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Weichzeichner</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>Radierpinsel</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>Entsättigungspinsel</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Wiederherstellungspinsel</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>Pipette: behalten</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>Pipette: entfernen</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>Farbe löschen</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>Farbliste laden</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>Farbliste speichern</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Übergang</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewicht</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>Behaltene Farben</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>Entfernte Farben</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>Wie geht das?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>Ansicht ändern...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>Transparenten Hintergrund zeigen</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>Farbigen Hintergrund zeigen</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>Halbtonmaske zeigen</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>Dreifarbige Maske zeigen</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>Hand-Werkzeug</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom-Werkzeug</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bild öffnen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lädt ein Bild aus einer Datei.</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bild speichern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Schreibt das Ergebnis in eine Datei.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drucken&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Druckt das Ergebnis.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hilfe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet das Handbuch.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Info&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt Version und Lizenz.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anwenden&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Gibt die Freistellung an das Bild zurück und schließt.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Einstellungen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sprache, Aussehen, Hinweise und Tastenkürzel.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rückgängig&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Nimmt den letzten Schritt zurück.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Wiederholen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Führt den zurückgenommenen Schritt erneut aus.</translation>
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
