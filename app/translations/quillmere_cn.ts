<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cn">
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
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>将图像数据保存回主机应用程序时出错</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;欢迎&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将指针停在控件上即可在此阅读其说明。标记要保留和去除的部分，然后按“应用”。</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>工具设置</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>打开 %1 时出错：
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;导航器&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示整张图像；拖动框以移动视图。</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>导航器</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>缩放</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;历史记录&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;本次会话的各个步骤。点击某一步即可返回。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;切换历史&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在当前历史与上次更改之前的历史之间切换。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;结束组&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;关闭当前打开的步骤组。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;新建文档&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从当前步骤创建新文档。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;创建检查点&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将当前步骤保存为命名检查点，删除其他步骤时它会保留。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;删除步骤&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;删除所选步骤及其后的所有步骤。</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;折叠组&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;一串相同步骤只保留最后一步。</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;预览&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;当前步骤下的图像。</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;图像&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;图像的尺寸、颜色模式和位深度。</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>创建新文档</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>创建检查点</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>删除步骤</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>折叠组</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>新建文档</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>创建检查点</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>历史记录画笔的源</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>折叠</translation>
    </message>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;更改历史&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;点击某一步即可返回到该步。</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;编辑&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选区和蒙版的命令。</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>减去</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>画笔硬度</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>画笔大小</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>修复</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>删除颜色</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>保留颜色</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>微调</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>前景恢复</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>灵敏度</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>强度</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>使用 Lab</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>使用优先级</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画笔大小&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔的直径（像素）。</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画笔硬度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔边缘的清晰程度；数值越小，边缘越柔和。</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;恢复默认&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将工具设置恢复为默认值。</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;替换&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;每一笔都开始新的选区。</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;添加&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;笔画会添加到选区中。</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;减去&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;笔画会从选区中减去区域。</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;容差&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选区可以扩展到相近颜色的程度。</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;模糊&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔柔化蒙版边缘的程度。</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;取样&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;启用后，画笔只擦除与笔画开始时指针下颜色相近的颜色。</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;计算&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔根据颜色列表计算要保留的像素。</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;清除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔会清除所涂抹的一切。</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;修复&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔会保留所涂抹的一切。</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;强度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;恢复颜色替换边缘像素中背景的程度。</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;微调&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定如何处理部分保留像素的设置。</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;前景恢复&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在与背景混合的边缘像素中恢复对象的颜色（仅限计算模式）。</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;灵敏度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;调整保留像素与删除像素之间的平衡。</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保留颜色/删除颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;两个数值之间的范围决定哪些像素变为半透明。</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;使用 Lab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在更接近人眼感知的 Lab 色彩空间中比较颜色。</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;使用优先级&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;考虑列表中每种颜色的优先级。</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;强度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;每一笔去除颜色的程度。</translation>
    </message>
    <message>
        <source>A</source>
        <comment>angle</comment>
        <translation>角</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;抓手&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;拖动以在视图中移动图像。</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;缩放&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;单击放大，Alt+单击缩小。</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;矩形选择&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;拖动以选择矩形。</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;椭圆选择&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;拖动以选择椭圆。</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;自由选择&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;围绕要选择的区域绘制。</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;多边形选择&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;点击各个角点；双击闭合。</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>The project %1 could not be saved:
%2</source>
        <translation>无法保存项目 %1：
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>关闭而不保存</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>窗口必须关闭，其更改尚未保存。先将其保存为项目
%1
吗？

如无应答，将在 %2 秒后保存到该位置。</translation>
    </message>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;载入项目&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开已保存的项目及其蒙版和颜色列表。</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保存项目&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;保存工作，以便稍后继续。</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色度键&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;去除纯色背景，例如绿幕。</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;调整边缘&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;改善抠图边缘，例如头发。</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;自定义背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将抠图显示在您选择的图片上。</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;使用方法&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;简短教程和视频的链接。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;快速选择&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在要保留的对象上涂抹，边缘会自动找到。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;魔术画笔&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;按列表中的颜色保留或去除像素。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;模糊画笔&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;柔化涂抹处的蒙版边缘。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;背景橡皮擦&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;使涂抹区域变为透明。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去色画笔&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;去除旧背景留下的色边。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;历史记录画笔&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将原始图像涂回。</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;标记要保留和去除的部分，然后按“应用”。</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保留颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;对象的颜色；魔术画笔会保留它们。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保留颜色吸管&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;点击图像添加要保留的颜色。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;删除颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从列表中删除所选颜色。</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去除颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;背景的颜色；魔术画笔会去除它们。</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去除颜色吸管&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;点击图像添加要去除的颜色。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;删除颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从列表中删除所选颜色。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;载入颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从文件读取两个颜色列表。</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保存颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将两个颜色列表写入文件。</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;过渡&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;颜色与其他颜色融合的柔和程度。</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;优先级&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;优先级较高的颜色优先于相似颜色。</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;蒙版视图模式&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选择结果的显示方式。</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;透明背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在棋盘格上显示抠图。</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;彩色背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在您选择的颜色上显示抠图。</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;半色调蒙版&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;白色保留，黑色去除，灰色部分保留。</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;查找未选区域&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;每个部分保留的像素都显示为同一种灰色。</translation>
    </message>
    <message>
        <source>Load Project</source>
        <translation>载入项目</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>保存项目</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>色度键</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>调整边缘</translation>
    </message>
    <message>
        <source>User&apos;s Background</source>
        <translation>自定义背景</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>学习中心</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>快速选择</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>魔术画笔</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>模糊画笔</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>擦除画笔</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>去色画笔</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>恢复画笔</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>吸管（保留）</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>吸管（去除）</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>删除颜色</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>载入颜色列表</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>保存颜色列表</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>过渡</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>权重</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>保留颜色</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>去除颜色</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>如何操作？</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>更改视图模式...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>显示透明背景</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>显示彩色背景</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>显示半色调蒙版</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>显示三色蒙版</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;导航器&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示整张图像；拖动框以移动视图。</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>列表最多容纳 5 种颜色</translation>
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
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>关于本程序</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>将结果应用到图像</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>从文件载入图像</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>打印结果图像</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>将结果图像保存到文件</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>取消结果</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>批处理</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;运行&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;计算结果。</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;取消&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;关闭而不应用结果。</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;批处理&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;使用相同设置处理多个文件。</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;分享&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将结果发送到社交网络或通过电子邮件发送。</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>调整:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>选区</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>抠图</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>显示选区</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>边缘修复</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>去色</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;调整区域&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;指定要更改的区域类型：&lt;strong&gt;选区&lt;/strong&gt;更改选区轮廓，&lt;strong&gt;抠图&lt;/strong&gt;调整抠出对象的边缘。</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;视图模式&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选择选区或对象的显示方式。</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;大小&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔所画线条的最大宽度（像素）。</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;硬度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画笔外缘的模糊程度。</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;显示选区&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;勾选后始终显示选区；取消勾选则只在编辑时显示，其余时间隐藏。</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在选区或抠图周围进行边缘调整的区域宽度。</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;阈值&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;增大数值时被删除像素的亮度或颜色范围。&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;过渡&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;使指定区域内的过渡更平滑。</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;平滑度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;使区域的拐角变圆，让选区或蒙版的轮廓更平滑。</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;羽化&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;柔化选区或对象与背景之间的过渡，形成半透明区域。</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;对比度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;锐化选区或对象的边缘。</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;移动边缘&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;通过改变半透明像素的不透明度，在过渡区域内收缩或扩展选区或对象。</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;边缘修复&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;用相邻不透明像素的颜色替换边缘半透明像素的颜色。</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;（仅限&lt;b&gt;抠图&lt;/b&gt;）降低对象边缘半透明像素的饱和度。</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;重置&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;取消在此模式下所做的全部更改，并将参数恢复为默认值。</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>硬度</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>过渡</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>平滑度</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>羽化</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>移动边缘</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>视图模式:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>调整半径</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>恢复边缘</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;调整半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;更精确地指定选区或蒙版的边缘调整区域（蓝色区域）。</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;恢复边缘&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;恢复原始选区或蒙版（红色区域）。</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;橡皮擦&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;擦除蓝色和红色笔画。</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translation>原图</translation>
    </message>
    <message>
        <source>Direct</source>
        <translation>灰度</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>三分图</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>蒙版</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>反向蒙版</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>黑色背景</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>白色背景</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>自定义背景</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>抓手工具</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>缩放工具</translation>
    </message>
    <message>
        <source>Refine</source>
        <translation>调整边缘</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>椭圆选择</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>手绘选择</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>多边形选择</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>矩形选择</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>结束 %1</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>均匀</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>不均匀</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>渐变</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>删除颜色</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>保留颜色</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>边缘修复</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>去色</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;用三个色板指定要删除的颜色。单击色板可启用吸管从图像中取色；双击打开颜色选择对话框；右键单击清除色板。</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;背景&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选择图像的背景类型；程序会根据所选选项采用不同的去除方法。&lt;br&gt;&lt;b&gt;均匀&lt;/b&gt;适用于蓝幕、绿幕等单色背景。&lt;br&gt;&lt;b&gt;不均匀&lt;/b&gt;适用于背景不均匀的图像。&lt;br&gt;&lt;b&gt;渐变&lt;/b&gt;用于去除渐变背景。</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;删除颜色/保留颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;删除颜色&lt;/b&gt;数值越高，从图像中删除的指定颜色色调越多。&lt;br&gt;&lt;b&gt;保留颜色&lt;/b&gt;数值越高，保留在图像中的色调越多。&lt;br&gt;两者之间的范围决定有多少像素变为半透明。</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;边缘修复&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;用相邻不透明像素的颜色替换边缘半透明像素的颜色。</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;降低对象边缘半透明像素的饱和度。</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;模糊&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;模糊对象的边缘。</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;视图模式&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选择选区或对象在图像窗口中的显示方式。</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>模糊半径</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;模糊半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;被模糊的边缘区域的宽度（像素）。</translation>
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
        <translation>取消</translation>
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
        <translation>全选</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>应用图像</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>模糊画笔</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>减小画笔大小</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>增大画笔大小</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>清除选区外</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>清除选区</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>控制面板</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>去色画笔</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>吸管（删除）</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>擦除画笔</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>抓手工具</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>反选</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>吸管（保留）</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>魔术画笔</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>下一个选择工具</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>对象选择</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>打开项目</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>其他工具</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>快速选择</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>恢复画笔</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>保存项目</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>切换吸管</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>缩放工具</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>之后</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>之前</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>蒙版</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原图</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>The page could not be opened. Copy its address into a web browser:

%1</source>
        <translation>无法打开该页面。请将其地址复制到网页浏览器中：

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 主页...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>运行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>保存(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>帮助(&amp;H)...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>关于 ORVIK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>ORVIK 网站</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>首选项...</translation>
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
        <translation>取消</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>适合视图</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>提示面板</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>初始缩放</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>界面缩放</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>界面主题</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>锁定控制面板</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>图像窗口下方</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>设置面板下方</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>双击以更改快捷键</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>显卡 &lt;%1&gt; 不支持所需功能:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> 纹理尺寸太小：%1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> 混合阶段不足：%1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> 不支持的纹理格式：%1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>您的显卡“%1”不支持线条纹理映射。
本程序的部分显示功能将无法使用</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> 不支持线条纹理映射
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>无法初始化硬件加速：
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>未找到 3D 图形加速器。
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

可能未安装相应的显卡驱动程序，
或系统以安全模式启动（仅加载有限的服务和驱动程序）。
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

请将日志文件“ORVIK.log”发送至 %1。
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>消除锯齿</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>从选区减去</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>羽化</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>固定比例</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>固定大小</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>从中心</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>高度</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>添加到选区</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>与选区交叉</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>新选区</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>正常</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>样式</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>强度, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;强度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;每一笔使涂抹区域变透明的程度。</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;强度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;每一笔恢复原始图像的程度。</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;羽化&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;按指定的像素数柔化选区边缘。</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;消除锯齿&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;平滑选区的锯齿边缘。</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;从中心&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;形状从开始拖动的点向外扩展。</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;高度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;形状的高度（像素）。</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;宽度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;形状的宽度（像素）。</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;样式&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;正常：自由拖动。固定比例：保持宽高比。固定大小：按指定大小绘制。</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;新选区&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新区域替换当前选区。</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;添加到选区&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;新区域添加到当前选区。</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;从选区减去&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从当前选区中减去新区域。</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;与选区交叉&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;只保留新形状与当前选区的重叠区域。</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>图层为空</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>默认</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>图像类型</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>选择要打开的文件</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>已被用户取消</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>文件格式错误</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>数据丢失</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>写入扩展名为“%1”的文件将丢失：%2。
是否将格式改为“%3”？</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>图层</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>非栅格图层</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>智能对象</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>路径</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>选区</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>位深度</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Orvik 信息</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>无法保存 %1：</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>无法打开 %1：</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>当前工作未更改。</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Quillmere 预设</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>载入预设自</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>当前预设另存为</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>参考线已锁定</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>参考线</translation>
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
        <translation>添加</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>参考线...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>删除参考线</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>锁定参考线</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>清除参考线</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;参考线&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开按角度和位置放置参考线的对话框。</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;删除参考线&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;删除指针下方的参考线。</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;锁定参考线&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;防止参考线被移动或删除。</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;清除参考线&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;删除所有参考线。</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;颜色滑块&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;拖动滑块或输入数值以更改颜色的某一分量。</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>色阶</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>亮度/对比度</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>自然饱和度/饱和度</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>色相/饱和度</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>色彩平衡</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反相</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>色调分离</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>照片滤镜</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>渐变映射</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>杂色渐变映射</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>可选颜色</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>3D LUT</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光度</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>全图</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>洋红</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>着色</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>饱和度</translation>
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
        <translation>饱和度</translation>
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
        <translation>着色</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>洋红</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>相对</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>阴影</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>中间调</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>高光</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>保持明度</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>滤镜</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>浓度</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>保持明度</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>斜面</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>浮雕</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>凹陷</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>内部</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>外部</translation>
    </message>
</context>
</TS>
