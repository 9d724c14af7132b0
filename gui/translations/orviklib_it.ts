<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>&amp;Non applicare</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Applica</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Applicare le modifiche?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Applicare le modifiche a %1?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Colori web #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>Colore attuale</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>Colore precedente</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>Penultimo colore</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>Aggiungi ai colori personalizzati</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>Colori personalizzati</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Seleziona colore</translation>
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
        <translation>Scala di grigi</translation>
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
        <translation>pollici</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>percentuale</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>pica</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixel</translation>
    </message>
    <message>
        <source>points</source>
        <translation>punti</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>Imposta il colore di sfondo della vista</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Scegli schede o vista divisa</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Scambia le viste nella vista divisa</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>Scuro</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>Chiaro</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>Intermedio</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Automatica</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>Non c’è alcuna maschera: il risultato sarà vuoto.
Continuare?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>L’immagine di origine non ha un canale alfa</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>Il canale alfa dell’immagine di origine è di sola lettura</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>Impossibile caricare l’immagine di origine</translation>
    </message>
</context>
</TS>
