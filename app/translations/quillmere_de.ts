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
</context>
</TS>
