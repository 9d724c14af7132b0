<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="jp">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>適用しない(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>適用(&amp;A)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>変更を適用しますか?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>%1 に変更を適用しますか?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Web カラー #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>現在の色</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>前の色</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>2 つ前の色</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>カスタムカラーに追加</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>カスタムカラー</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>色の選択</translation>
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
        <translation>グレースケール</translation>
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
        <translation>インチ</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>パーセント</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>パイカ</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>points</source>
        <translation>ポイント</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>表示の背景色を設定</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>タブ表示または分割表示を選択</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>分割表示でビューを入れ替え</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>ミディアム</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>マスクがないため、結果は空になります。
続行しますか?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>元の画像にアルファチャンネルがありません</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>元の画像のアルファチャンネルは読み取り専用です</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>元の画像を読み込めませんでした</translation>
    </message>
</context>
</TS>
