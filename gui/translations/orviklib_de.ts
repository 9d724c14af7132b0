<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>&amp;Nicht anwenden</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Möchten Sie die Änderungen anwenden?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Möchten Sie die Änderungen auf %1 anwenden?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Webfarben #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>Aktuelle Farbe</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>Vorherige Farbe</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>Vorletzte Farbe</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>Zu eigenen Farben hinzufügen</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>Eigene Farben</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Farbe auswählen</translation>
    </message>
</context>
<context>
    <name>ColorDialogMenu</name>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Lab</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>HSL</source>
        <translation>HSL</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation>CMYK</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>Pica</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>points</source>
        <translation>Punkt</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>Hintergrundfarbe der Ansicht festlegen</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Registerkarten oder geteilte Ansicht wählen</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Ansichten in geteilter Ansicht tauschen</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>Mittel</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>Es gibt keine Maske, das Ergebnis wird leer sein.
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>Das Quellbild hat keinen Alphakanal</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>Der Alphakanal des Quellbilds ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>Das Quellbild konnte nicht geladen werden</translation>
    </message>
</context>
</TS>
