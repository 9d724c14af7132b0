<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="jp">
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
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ようこそ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ボタンにポインターを置くと、ここに説明が表示されます。残す部分と消す部分を指定して「適用」を押します。</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>すべて消去</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>ツール設定</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>%1 を開くときにエラーが発生しました:
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ナビゲーター&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像全体を表示します。枠をドラッグして表示位置を移動します。</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>表示倍率</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;履歴&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このセッションの手順です。クリックするとその状態に戻ります。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;履歴の切り替え&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;現在の履歴と最後の変更前の履歴を切り替えます。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;グループの終了&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;開いている手順のグループを閉じます。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;新規ドキュメント&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;現在の手順から新しいドキュメントを作成します。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;チェックポイントの作成&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;現在の手順を名前付きのチェックポイントとして残します。他の手順を削除しても残ります。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;手順の削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択した手順とそれ以降のすべての手順を削除します。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;グループの折りたたみ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;同じ手順が続くとき、最後の手順だけを残します。</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プレビュー&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;現在の手順での画像です。</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画像&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像のサイズ、カラーモデル、ビット深度です。</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>新規ドキュメントを作成</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>チェックポイントを作成</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>手順を削除</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>グループを折りたたむ</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>新規ドキュメント</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>チェックポイントを作成</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>ヒストリーブラシのソース</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>折りたたむ</translation>
    </message>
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
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換え</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>許容値</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>ブラシの硬さ</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>ブラシサイズ</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>計算</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>消す色</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>残す色</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>微調整</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>前景の復元</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>感度</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>強さ</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Lab を使用</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>優先度を使用</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ブラシサイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシの直径です（ピクセル単位）。</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ブラシの硬さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシの縁のくっきり具合です。値を小さくすると縁が柔らかくなります。</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;初期設定に戻す&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ツールの設定を初期値に戻します。</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;置き換え&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ストロークごとに新しい選択範囲を作成します。</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;追加&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ストロークを選択範囲に追加します。</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ストロークした部分を選択範囲から除きます。</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;許容値&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;似た色にどこまで選択範囲を広げるかを決めます。</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシがマスクの境界をどれだけなめらかにするかです。</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;サンプリング&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;オンにすると、ストローク開始時にポインターの下にある色に近い色だけを消します。</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;計算&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;色リストをもとに、残すピクセルをブラシが判定します。</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;消去&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシで塗った部分をすべて消します。</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;復元&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシで塗った部分をすべて残します。</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;境界のピクセルで、復元色が背景をどれだけ置き換えるかです。</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;微調整&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;一部だけ残るピクセルの扱いを決める設定です。</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;前景の復元&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;背景と混ざった境界のピクセルで対象の色を復元します（計算モードのみ）。</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;感度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;残すピクセルと消すピクセルのバランスを調整します。</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;残す色/消す色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;2 つの値の範囲によって、半透明になるピクセルが決まります。</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lab を使用&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;人の目の見え方に近い Lab 色空間で色を比較します。</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;優先度を使用&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;リスト内の各色の優先度を考慮します。</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;1 回のストロークで色をどれだけ抜くかです。</translation>
    </message>
    <message>
        <source>A</source>
        <comment>angle</comment>
        <translation>角度</translation>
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
        <source>The project %1 could not be saved:
%2</source>
        <translation>プロジェクト %1 を保存できませんでした:
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>保存せずに閉じる</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>ウィンドウを閉じる必要がありますが、変更は保存されていません。先にプロジェクト
%1
として保存しますか？

応答がない場合、%2 秒後にそこへ保存されます。</translation>
    </message>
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
        <source>User&apos;s Background</source>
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
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ナビゲーター&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像全体を表示します。枠をドラッグして表示位置を移動します。</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>リストに登録できる色は 5 色までです</translation>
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
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>プログラムについて</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>結果を画像に適用</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>ファイルから画像を読み込む</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>結果の画像を印刷</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>結果の画像をファイルに保存</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>結果を取り消す</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;実行&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;結果を計算します。</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;キャンセル&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;結果を適用せずに閉じます。</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;バッチ処理&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;多数のファイルを同じ設定で処理します。</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;共有&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;結果を SNS またはメールで送ります。</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>調整対象:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>切り抜き</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>選択範囲を表示</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>境界の色を補正</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>彩度を下げる</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;調整する範囲&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;変更する範囲の種類を指定します。&lt;strong&gt;選択範囲&lt;/strong&gt;は選択範囲の輪郭を、&lt;strong&gt;切り抜き&lt;/strong&gt;は切り抜いたオブジェクトの境界を調整します。</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;表示モード&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲またはオブジェクトの表示方法を選びます。</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;サイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシで描く線の最大の幅です（ピクセル単位）。</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;硬さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ブラシの外側の縁のぼかし具合です。</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;選択範囲を表示&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;オンにすると選択範囲を常に表示します。オフにすると編集中だけ表示し、それ以外は非表示になります。</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;境界の調整を行う、選択範囲または切り抜きの周囲の幅です。</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;しきい値&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;値を上げたときに削除されるピクセルの明るさまたは色の範囲です。&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;遷移&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;指定した範囲内の移り変わりをなめらかにします。</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;滑らかさ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;範囲の角を丸め、選択範囲またはマスクの輪郭をなめらかにします。</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲またはオブジェクトと背景の境目をぼかし、半透明の部分を作ります。</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;コントラスト&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲またはオブジェクトの境界をくっきりさせます。</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;シフト&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;半透明ピクセルの不透明度を変えて、遷移部分で選択範囲またはオブジェクトを縮小・拡大します。</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;境界の色を補正&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;境界にある半透明ピクセルの色を、隣接する不透明ピクセルの色に置き換えます。</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;彩度を下げる&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;（&lt;b&gt;切り抜き&lt;/b&gt;のみ）オブジェクトの境界にある半透明ピクセルの彩度を下げます。</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;リセット&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードで行った変更をすべて取り消し、パラメーターを初期値に戻します。</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>硬さ</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>遷移</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>滑らかさ</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>シフト</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>表示モード:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>半径調整</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>境界を復元</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;半径調整&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲またはマスクの境界を調整する範囲をより正確に指定します（青い部分）。</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;境界を復元&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;元の選択範囲またはマスクを復元します（赤い部分）。</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;消しゴム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;青と赤のストロークを消去します。</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translation>オリジナル</translation>
    </message>
    <message>
        <source>Direct</source>
        <translation>グレースケール</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>トライマップ</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>マスク</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>反転マスク</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>黒の上</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>白の上</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>カスタム背景の上</translation>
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
    <message>
        <source>Refine</source>
        <translation>境界線を調整</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>楕円形選択</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>フリーハンド選択</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>多角形選択</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>長方形選択</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>%1 を終了</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>単色</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>不均一</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>グラデーション</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>消す色</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>残す色</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>境界の色を補正</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>彩度を下げる</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;3 つのカラープレートで削除する色を指定します。プレートをクリックするとスポイトで画像から色を取得できます。ダブルクリックで色の選択ダイアログを開き、右クリックでプレートをクリアします。</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の背景の種類を選びます。選んだオプションによってピクセルの削除方法が変わります。&lt;br&gt;&lt;b&gt;単色&lt;/b&gt;はブルーバックやグリーンバックのような単色の背景に使います。&lt;br&gt;&lt;b&gt;不均一&lt;/b&gt;はむらのある背景の画像に使います。&lt;br&gt;&lt;b&gt;グラデーション&lt;/b&gt;はグラデーションの背景を削除します。</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;消す色/残す色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;消す色&lt;/b&gt;の値が大きいほど、指定した色の多くの色調が画像から消えます。&lt;br&gt;&lt;b&gt;残す色&lt;/b&gt;の値が大きいほど、多くの色調が画像に残ります。&lt;br&gt;2 つの値の範囲によって、半透明になるピクセルの数が決まります。</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;境界の色を補正&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;境界にある半透明ピクセルの色を、隣接する不透明ピクセルの色に置き換えます。</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;彩度を下げる&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;オブジェクトの境界にある半透明ピクセルの彩度を下げます。</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;オブジェクトの境界をぼかします。</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;表示モード&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像ウィンドウでの選択範囲またはオブジェクトの表示方法を選びます。</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>ぼかしの半径</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかしの半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ぼかす境界部分の幅です（ピクセル単位）。</translation>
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>画像を適用</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>ぼかしブラシ</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>ブラシサイズを縮小</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>ブラシサイズを拡大</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>選択範囲外を消去</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>選択範囲を消去</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>コントロールパネル</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>彩度を下げるブラシ</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>スポイト（消す）</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>消しゴムブラシ</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>手のひらツール</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>選択範囲を反転</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>スポイト（残す）</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>マジックブラシ</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>手動モード</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>次の選択ツール</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>オブジェクト選択</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>プロジェクトを開く</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>その他のツール</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>クイック選択</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>復元ブラシ</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>プロジェクトを保存</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>スポイトを切り替え</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>ズームイン</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>ズームアウト</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>ズームツール</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>後</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>前</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>マスキング</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>オリジナル</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>The page could not be opened. Copy its address into a web browser:

%1</source>
        <translation>ページを開けませんでした。アドレスを Web ブラウザーにコピーしてください:

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 ホームページ...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>実行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>保存(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>ヘルプ(&amp;H)...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>ORVIK について</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>ORVIK ウェブサイト</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>表示に合わせる</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>ヒントパネル</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>ショートカットキー</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>初期の表示倍率</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>インターフェイスの拡大率</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>インターフェイスのテーマ</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>コントロールパネルを固定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>画像ウィンドウの下</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>設定パネルの下</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>ダブルクリックでショートカットキーを変更</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>ビデオカード &lt;%1&gt; は必要な機能に対応していません:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> テクスチャサイズが小さすぎます: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> ブレンドステージが不足しています: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> 未対応のテクスチャ形式: %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>ビデオカード「%1」は線のテクスチャマッピングに対応していません。
このプログラムの表示機能の一部が動作しません</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> 線のテクスチャマッピングに対応していません
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>ハードウェアアクセラレーターを初期化できません:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>3D グラフィックアクセラレーターが見つかりません。
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

適切なビデオカードドライバーがインストールされていないか、
システムがセーフモード（限られたサービスとドライバーのみ）で起動されています。
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

ログファイル「ORVIK.log」を %1 まで送ってください。
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>アンチエイリアス</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>選択範囲から削除</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>縦横比を固定</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>サイズを固定</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>中心から</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>選択範囲に追加</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>選択範囲との共通部分</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>新規選択</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>標準</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>スタイル</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>幅</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>強さ, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;1 回のストロークで塗った部分をどれだけ透明にするかです。</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;1 回のストロークで元の画像をどれだけ戻すかです。</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;指定したピクセル数の幅で選択範囲の境界をぼかします。</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;アンチエイリアス&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選択範囲のギザギザの境界をなめらかにします。</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;中心から&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ドラッグを始めた点を中心に図形が広がります。</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;高さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;図形の高さです（ピクセル単位）。</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;幅&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;図形の幅です（ピクセル単位）。</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;スタイル&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;標準: 自由にドラッグします。縦横比を固定: 幅と高さの比率を保ちます。サイズを固定: 指定したサイズで描きます。</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;新規選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新しい範囲が現在の選択範囲と置き換わります。</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;選択範囲に追加&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新しい範囲を現在の選択範囲に加えます。</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;選択範囲から削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新しい範囲を現在の選択範囲から除きます。</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;選択範囲との共通部分&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新しい図形と現在の選択範囲が重なる部分だけが選択されます。</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>レイヤーが空です</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>デフォルト</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>画像の種類</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>開くファイルを選択</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>ユーザーによって取り消されました</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>ファイル形式が正しくありません</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>データの損失</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>拡張子「%1」のファイルに書き込むと、次の情報が失われます: %2。
形式を「%3」に変更しますか?</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>透明部分</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>プロファイル</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>レイヤー</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>ラスター以外のレイヤー</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>スマートオブジェクト</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>パス</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>選択範囲</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>色空間</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>ビット深度</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Orvik 情報</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>%1 を保存できませんでした:</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>%1 を開けませんでした:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>現在の作業は変更されていません。</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Quillmere プリセット</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>プリセットの読み込み元</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>現在のプリセットを保存</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>ガイドはロックされています</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>ガイド</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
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
        <translation>追加</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>変更</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>ガイド...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>ガイドを削除</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>ガイドをロック</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>ガイドを消去</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ガイド&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;角度と位置を指定してガイドを配置するダイアログを開きます。</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ガイドを削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ポインターの下のガイドを削除します。</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ガイドをロック&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ガイドを移動・削除できないようにします。</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ガイドを消去&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;すべてのガイドを削除します。</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;カラースライダー&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;スライダーをドラッグするか値を入力して、色の成分を変更します。</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>レベル補正</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>トーンカーブ</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>明るさ・コントラスト</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>自然な彩度・彩度</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>色相・彩度</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>カラーバランス</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>階調の反転</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>2 階調化</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>ポスタリゼーション</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>レンズフィルター</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>グラデーションマップ</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>グラデーションマップ（ノイズ）</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>特定色域の選択</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>3D LUT</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>露光量</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>マスター</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>レッド系</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>イエロー系</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>グリーン系</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>シアン系</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>ブルー系</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>マゼンタ系</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>色彩の統一</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>明度</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>明度</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>色彩の統一</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>シアン</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>マゼンタ</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>イエロー</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>ブラック</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>相対値</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>シャドウ</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>中間調</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>ハイライト</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>輝度を保持</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>適用量</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>輝度を保持</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>ベベル</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>エンボス</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>型押し</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>内側</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>外側</translation>
    </message>
</context>
</TS>
