<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>&amp;Don&apos;t apply</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Do you want to apply the changes?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Do you want to apply the changes to %1?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>ColorDialog</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Web Colors #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>Current color</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>Previous color</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>Before the previous color</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>Add to Custom Colors</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>Custom colors</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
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
        <translation>Grayscale</translation>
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
        <translation>inches</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>percent</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>picas</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>points</source>
        <translation>points</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>Set the view background color</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Choose tabs or a split view</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Swap the views in split mode</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>Medium</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>There is no mask, the result will be empty.
Do you want to continue ?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>Source image has no alpha channel</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>Source image has read-only alpha channel</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>Source image load error</translation>
    </message>
</context>
</TS>
