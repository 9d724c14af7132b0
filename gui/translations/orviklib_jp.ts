<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画像を開く&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ファイルから画像を読み込みます。</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画像を保存&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;結果をファイルに保存します。</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;印刷&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;結果を印刷します。</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ヘルプ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ユーザーガイドを開きます。</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;情報&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;バージョンとライセンスを表示します。</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;適用&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;切り抜きを画像に戻して閉じます。</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;環境設定&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;言語、外観、ヒント、ショートカットキー。</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;元に戻す&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;直前の操作を取り消します。</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;やり直し&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;取り消した操作をやり直します。</translation>
    </message>
</context>
</TS>
