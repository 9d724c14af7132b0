<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Willkommen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigen Sie auf ein Element, um hier seine Beschreibung zu lesen. Markieren Sie, was bleibt und was entfällt, dann klicken Sie auf Anwenden.</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Werkzeugeinstellungen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Fehler beim Öffnen von %1:
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt das ganze Bild; ziehen Sie den Rahmen, um die Ansicht zu verschieben.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Maßstab</translation>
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
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Abziehen</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Pinselhärte</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Pinselgröße</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>Weichzeichnung</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>Farben entfernen</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>Farben behalten</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>Feinabstimmung</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>Vordergrund wiederherstellen</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Empfindlichkeit</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Lab nutzen</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>Prioritäten</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinselgröße&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Durchmesser des Pinsels in Pixeln.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinselhärte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie scharf der Pinselrand ist; kleinere Werte ergeben einen weicheren Rand.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Standardwerte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Setzt die Einstellungen des Werkzeugs auf die Standardwerte zurück.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ersetzen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Jeder Strich beginnt eine neue Auswahl.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hinzufügen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Striche erweitern die Auswahl.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abziehen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Striche entfernen Bereiche aus der Auswahl.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Toleranz&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie weit sich die Auswahl auf ähnliche Farben ausdehnen darf.</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weichzeichnung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie stark der Pinsel den Maskenrand weichzeichnet.</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aufnahme&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wenn aktiv, radiert der Pinsel nur Farben, die der Farbe unter dem Zeiger zu Beginn des Strichs ähneln.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Berechnen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Pinsel ermittelt anhand der Farblisten, welche Pixel bleiben.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Entfernen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Pinsel entfernt alles, worüber Sie malen.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Wiederherstellen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Pinsel behält alles, worüber Sie malen.</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stärke&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie stark die Wiederherstellungsfarbe den Hintergrund in den Randpixeln ersetzt.</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feinabstimmung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Einstellungen dafür, wie teilweise behaltene Pixel behandelt werden.</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vordergrund wiederherstellen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Stellt die Objektfarbe in Randpixeln wieder her, die mit dem Hintergrund vermischt sind (nur Modus Berechnen).</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Empfindlichkeit&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verschiebt das Gleichgewicht zwischen behaltenen und entfernten Pixeln.</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farben behalten/entfernen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der Bereich zwischen beiden Werten bestimmt, welche Pixel teilweise transparent werden.</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lab nutzen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Vergleicht Farben im Lab-Farbraum, der dem Sehen des Auges näher kommt.</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Prioritäten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Berücksichtigt die Priorität jeder Farbe in den Listen.</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stärke&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie stark jeder Strich die Farbe entfernt.</translation>
    </message>
    <message>
        <source>A</source>
        <comment>angle</comment>
        <translation>W</translation>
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
        <source>The project %1 could not be saved:
%2</source>
        <translation>Das Projekt %1 konnte nicht gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Schließen ohne Speichern</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>Das Fenster muss geschlossen werden, und seine Änderungen sind nicht gespeichert. Zuerst als Projekt
%1
speichern?

Ohne Antwort werden sie in %2 Sekunden dort gespeichert.</translation>
    </message>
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
        <source>User&apos;s Background</source>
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
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt das ganze Bild; ziehen Sie den Rahmen, um die Ansicht zu verschieben.</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>Eine Liste fasst höchstens 5 Farben</translation>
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
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Ergebnis auf das Bild anwenden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Bild aus Datei laden</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Ergebnisbild drucken</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Ergebnisbild in Datei speichern</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Ergebnis verwerfen</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ausführen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Berechnet das Ergebnis.</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abbrechen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Schließt, ohne das Ergebnis anzuwenden.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stapelverarbeitung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verarbeitet viele Dateien mit denselben Einstellungen.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Teilen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sendet das Ergebnis an ein soziales Netzwerk oder per E-Mail.</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>Anpassen:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Freistellung</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>Auswahl zeigen</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Kantenfarbe bereinigen</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Entsättigung</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anzupassender Bereich&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legen Sie fest, was geändert wird: &lt;strong&gt;Auswahl&lt;/strong&gt; ändert die Auswahlkontur, &lt;strong&gt;Freistellung&lt;/strong&gt; verfeinert die Kanten des freigestellten Objekts.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ansicht&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legen Sie fest, wie Auswahl bzw. Objekt angezeigt werden.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Größe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die größte Breite eines Pinselstrichs (in Pixeln).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Härte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie stark der äußere Rand des Pinsels weichgezeichnet ist.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Auswahl zeigen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ist das Kästchen aktiviert, wird die Auswahl immer angezeigt. Ist es deaktiviert, erscheint sie nur beim Bearbeiten und bleibt sonst verborgen.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Breite des Bereichs um Auswahl bzw. Freistellung, in dem die Kanten verfeinert werden.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schwellenwert&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Der Helligkeits- bzw. Farbbereich der Pixel, die beim Erhöhen des Werts gelöscht werden.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Übergang&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Macht den Übergang innerhalb des angegebenen Bereichs weicher.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Glätten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rundet die Ecken des Bereichs ab und macht die Kontur von Auswahl bzw. Maske glatter.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weiche Kante&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Macht den Übergang zwischen Auswahl bzw. Objekt und Hintergrund weich und erzeugt einen halbtransparenten Bereich.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Kontrast&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Schärft die Kanten von Auswahl bzw. Objekt.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Verschieben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verkleinert oder vergrößert Auswahl bzw. Objekt im Übergangsbereich, indem die Deckkraft der halbtransparenten Pixel geändert wird.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Kantenfarbe bereinigen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ersetzt die Farben halbtransparenter Randpixel durch die Farben benachbarter deckender Pixel.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Entsättigung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verringert (nur bei &lt;b&gt;Freistellung&lt;/b&gt;) die Farbsättigung der halbtransparenten Pixel an den Kanten des Objekts.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zurücksetzen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Alle Änderungen in diesem Modus werden verworfen und die Werte auf die Standardwerte gesetzt.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>Härte</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Schwellenwert</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Übergang</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Weiche Kante</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>Ansicht:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>Radius verbessern</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>Kante wiederherstellen</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius verbessern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Werkzeug legen Sie den Bereich der Kantenverfeinerung für Auswahl oder Maske genauer fest (blauer Bereich).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Kante wiederherstellen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug stellt die ursprüngliche Auswahl bzw. Maske wieder her (roter Bereich).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radiergummi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit dem Werkzeug entfernen Sie Striche, blaue wie rote.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Direct</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>Umgekehrte Maske</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>Auf Schwarz</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>Auf Weiß</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>Auf eigenem Hintergrund</translation>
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
        <translation>Kanten verfeinern</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Ellipsenauswahl</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Freihandauswahl</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Polygonauswahl</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>Rechteckauswahl</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>%1 beenden</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Einfarbig</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>Ungleichmäßig</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>Farben entfernen</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>Farben behalten</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Kantenfarbe bereinigen</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Entsättigung</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legen Sie mit den drei Farbfeldern die zu löschenden Farben fest. Ein Klick auf ein Feld aktiviert die Pipette, um eine Farbe aus dem Bild aufzunehmen. Ein Doppelklick öffnet die Farbauswahl, ein Rechtsklick leert das Feld.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hintergrund&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wählen Sie die Art des Bildhintergrunds; je nach Auswahl entfernt das Programm Pixel auf andere Weise.&lt;br&gt;&lt;b&gt;Einfarbig&lt;/b&gt; eignet sich für einfarbige Hintergründe wie Blue- oder Greenscreen.&lt;br&gt;&lt;b&gt;Ungleichmäßig&lt;/b&gt; für Bilder mit unregelmäßigem Hintergrund.&lt;br&gt;&lt;b&gt;Verlauf&lt;/b&gt; entfernt Hintergründe mit Farbverlauf.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farben entfernen/behalten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Je höher &lt;b&gt;Farben entfernen&lt;/b&gt;, desto mehr Töne der gewählten Farbe werden entfernt.&lt;br&gt;Je höher &lt;b&gt;Farben behalten&lt;/b&gt;, desto mehr Töne der gewählten Farbe bleiben im Bild.&lt;br&gt;Der Bereich zwischen beiden Werten bestimmt, wie viele Pixel halbtransparent werden.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Kantenfarbe bereinigen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ersetzt die Farben halbtransparenter Randpixel durch die Farben benachbarter deckender Pixel.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Entsättigung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verringert die Farbsättigung der halbtransparenten Pixel an den Kanten des Objekts.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weichzeichnen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeichnet die Kanten des Objekts weich.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ansicht&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Legen Sie fest, wie Auswahl bzw. Objekt im Bildfenster angezeigt werden.</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>Weichzeichnungsradius</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weichzeichnungsradius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Breite des weichgezeichneten Randbereichs in Pixeln.</translation>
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
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Anhalten</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Bild anwenden</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Weichzeichner</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>Pinselgröße verringern</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>Pinselgröße erhöhen</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>Außerhalb der Auswahl löschen</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Bedienfeld</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>Entsättigungspinsel</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>Pipette: entfernen</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>Radierpinsel</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand-Werkzeug</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>Pipette: behalten</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Zauberpinsel</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Manueller Modus</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Nächstes Auswahlwerkzeug</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>Objektauswahl</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>Weitere Werkzeuge</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Schnellauswahl</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Wiederherstellungspinsel</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>Pipette wechseln</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom-Werkzeug</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>Maskierung</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>The page could not be opened. Copy its address into a web browser:

%1</source>
        <translation>Die Seite konnte nicht geöffnet werden. Kopieren Sie ihre Adresse in einen Webbrowser:

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1-Startseite...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Hilfe...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>Über ORVIK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>ORVIK-Website</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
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
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>In Ansicht einpassen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hinweisbereich</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Anfangsmaßstab</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Skalierung der Oberfläche</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Design der Oberfläche</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bedienfeld fixieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Unter dem Bildfenster</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Unter dem Einstellungsbereich</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>Zum Ändern eines Tastenkürzels doppelklicken</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Der Grafikkarte &lt;%1&gt; fehlen erforderliche Fähigkeiten:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Texturgröße zu klein: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Zu wenige Mischstufen: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Texturformat nicht unterstützt: %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>Ihre Grafikkarte „%1“ unterstützt keine Texturierung von Linien.
Nicht alle Darstellungsfunktionen dieses Programms werden funktionieren</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> Texturierung von Linien wird nicht unterstützt
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Hardwarebeschleunigung kann nicht initialisiert werden:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Es wurde kein 3D-Grafikbeschleuniger gefunden.
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

Entweder ist kein passender Grafikkartentreiber installiert,
oder das System wurde im abgesicherten Modus gestartet (nur eingeschränkte Dienste und Treiber).
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

Bitte senden Sie die Protokolldatei „ORVIK.log“ an %1.
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>Von Auswahl abziehen</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>Weiche Kante</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>Festes Seitenverhältnis</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>Feste Größe</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>Von der Mitte aus</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>Zur Auswahl hinzufügen</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>Schnittmenge mit Auswahl</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>Neue Auswahl</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>Art</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Stärke, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stärke&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie stark jeder Strich den bemalten Bereich transparent macht.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stärke&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie viel vom ursprünglichen Bild jeder Strich zurückbringt.</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weiche Kante&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Macht den Rand der Auswahl über die angegebene Anzahl Pixel weich.</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Glätten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Glättet die gezackten Ränder der Auswahl.</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Von der Mitte aus&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Form wächst von dem Punkt aus, an dem Sie zu ziehen beginnen.</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Höhe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Höhe der Form in Pixeln.</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Breite&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Breite der Form in Pixeln.</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Art&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Normal: frei ziehen. Festes Seitenverhältnis: behält das Verhältnis von Breite zu Höhe. Feste Größe: zeichnet die angegebene Größe.</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Neue Auswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der neue Bereich ersetzt die aktuelle Auswahl.</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zur Auswahl hinzufügen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der neue Bereich wird der aktuellen Auswahl hinzugefügt.</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Von Auswahl abziehen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Der neue Bereich wird aus der aktuellen Auswahl entfernt.</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schnittmenge mit Auswahl&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Nur der gemeinsame Bereich von neuer Form und aktueller Auswahl bleibt ausgewählt.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Die Ebene ist leer</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Bildtypen</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Zu öffnende Datei auswählen</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Ungültiges Dateiformat</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>Datenverlust</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>Beim Schreiben in eine Datei mit der Endung „%1“ gehen verloren: %2.
Format in „%3“ ändern?</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Profil</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Ebenen</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>Nicht-Rasterebenen</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>Smartobjekte</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>Pfade</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Auswahlen</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Farbraum</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Farbtiefe</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Orvik-Informationen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>%1 konnte nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>%1 konnte nicht geöffnet werden:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>Die aktuelle Arbeit bleibt unverändert.</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Quillmere-Vorgabe</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>Vorgabe laden aus</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>Aktuelle Vorgabe speichern unter</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Die Hilfslinien sind fixiert</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>Hilfslinien</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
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
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>Hilfslinien...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>Hilfslinie löschen</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>Hilfslinien fixieren</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Hilfslinien entfernen</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hilfslinien&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet den Dialog zum Setzen von Hilfslinien nach Winkel und Position.</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hilfslinie löschen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt die Hilfslinie unter dem Zeiger.</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hilfslinien fixieren&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verhindert, dass Hilfslinien verschoben oder gelöscht werden.</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hilfslinien entfernen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Entfernt alle Hilfslinien.</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbregler&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen Sie einen Regler oder geben Sie einen Wert ein, um eine Komponente der Farbe zu ändern.</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>Tonwertkorrektur</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Gradationskurven</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>Helligkeit/Kontrast</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>Dynamik/Sättigung</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Farbton/Sättigung</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Schwellenwert</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>Fotofilter</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>Verlaufsumsetzung</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>Verlaufsumsetzung (Rauschen)</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Selektive Farbkorrektur</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>3D-LUT</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Belichtung</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>Rottöne</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>Gelbtöne</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>Grüntöne</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>Cyantöne</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>Blautöne</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>Magentatöne</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Färben</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>Helligkeit</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>Färben</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Relativ</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>Tiefen</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Luminanz erhalten</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Luminanz erhalten</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Abgeflachte Kante</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Prägung</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>Innen</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Außen</translation>
    </message>
</context>
</TS>
