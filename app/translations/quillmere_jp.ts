<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
        <translation>適用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>ホストアプリケーションへの画像データの保存中にエラーが発生しました</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ナビゲーター&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像全体を表示します。枠をドラッグして表示位置を移動します。</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;変更の履歴&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;手順をクリックするとその状態に戻ります。</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;編集&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲とマスクのコマンドです。</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;手のひら&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ドラッグして画像を移動します。</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ズーム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;クリックで拡大、Alt+クリックで縮小します。</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;長方形選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ドラッグして長方形を選択します。</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;楕円形選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ドラッグして楕円を選択します。</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;フリーハンド選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択したい部分を囲むように描きます。</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;多角形選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;角をクリックし、ダブルクリックで閉じます。</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プロジェクトを開く&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;保存したプロジェクトをマスクと色リストと共に開きます。</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プロジェクトを保存&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;作業を保存して後で続けられるようにします。</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;クロマキー&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;グリーンバックなどの単色の背景を取り除きます。</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;境界線を調整&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;髪の毛など切り抜きの境界を整えます。</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;カスタム背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;切り抜きを好きな画像の上に表示します。</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;使い方&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;短いレッスンと動画へのリンクです。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;クイック選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;残したい部分をなぞると境界が自動で見つかります。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;マジックブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;リストの色に従ってピクセルを残すか消します。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかしブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;塗った部分のマスクの境界をなめらかにします。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;背景消しゴム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;塗った部分を透明にします。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;彩度を下げるブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;元の背景の色のにじみを取り除きます。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ヒストリーブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;元の画像を塗り戻します。</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;残す部分と消す部分を指定して「適用」を押します。</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;残す色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;対象の色です。マジックブラシはこれらを残します。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;残す色のスポイト&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像をクリックして残す色を追加します。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色を削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選んだ色をリストから削除します。</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;消す色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;背景の色です。マジックブラシはこれらを消します。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;消す色のスポイト&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像をクリックして消す色を追加します。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色を削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選んだ色をリストから削除します。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色を読み込む&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;両方の色リストをファイルから読み込みます。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色を保存&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;両方の色リストをファイルに保存します。</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;遷移&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;色が他の色へどれだけなめらかに移るかです。</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;優先度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;優先度の高い色が似た色より優先されます。</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;マスク表示モード&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;結果の表示方法を選びます。</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;透明な背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;切り抜きを市松模様の上に表示します。</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色の背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;切り抜きを好きな色の上に表示します。</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ハーフトーンマスク&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;白は残り、黒は消え、灰色は一部残ります。</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;未選択の部分を探す&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;一部だけ残るピクセルは同じ灰色で表示されます。</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ようこそ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ボタンにポインターを置くと、ここに説明が表示されます。残す部分と消す部分を指定して「適用」を押します。</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load Project</source>
        <translation>プロジェクトを開く</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>プロジェクトを保存</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>クロマキー</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>境界線を調整</translation>
    </message>
    <message>
        <source>User's Background</source>
        <translation>カスタム背景</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>学習センター</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>クイック選択</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>マジックブラシ</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>ぼかしブラシ</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>消しゴムブラシ</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>彩度を下げるブラシ</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>復元ブラシ</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>スポイト（残す）</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>スポイト（消す）</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>色を削除</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>色リストを読み込む</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>色リストを保存</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>遷移</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重み</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>残す色</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>消す色</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>使い方</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>表示モードを変更...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>透明な背景で表示</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>色の背景で表示</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>ハーフトーンマスクを表示</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>3色マスクを表示</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>ズームツール</translation>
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
