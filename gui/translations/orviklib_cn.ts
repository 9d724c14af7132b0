<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cn">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>不应用(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>应用(&amp;A)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>是否应用更改？</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>是否将更改应用到 %1？</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Web 颜色 #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>当前颜色</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>上一个颜色</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>上上个颜色</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>添加到自定义颜色</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>自定义颜色</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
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
        <translation>灰度</translation>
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
        <translation>厘米</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>百分比</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>派卡</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>points</source>
        <translation>点</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>设置视图背景颜色</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>选择标签页或分屏视图</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>在分屏模式下交换视图</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>中等</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>没有蒙版，结果将为空。
是否继续？</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>源图像没有 Alpha 通道</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>源图像的 Alpha 通道为只读</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>无法载入源图像</translation>
    </message>
</context>
</TS>
