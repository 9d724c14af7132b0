<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorDialogMenu</name>
    <message>
        <source>RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation type="unfinished"></translation>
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
