<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;打开图像&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从文件载入图像。</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保存图像&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将结果写入文件。</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;打印&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打印结果。</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;帮助&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开用户指南。</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;关于&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示版本和许可证。</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;应用&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将抠图送回图像并关闭。</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;首选项&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;语言、外观、提示和快捷键。</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;撤销&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;撤销上一步。</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;重做&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;重做已撤销的步骤。</translation>
    </message>
</context>
</TS>
