<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;导航器&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示整张图像；拖动框以移动视图。</translation>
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
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;欢迎&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将指针停在控件上即可在此阅读其说明。标记要保留和去除的部分，然后按“应用”。</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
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
        <source>User's Background</source>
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
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Refine Edges</translation>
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
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Adjust:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Cutout</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Show Selection</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Reset</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Area to Adjust&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Specify the type of an area to change. Choose &lt;strong&gt;Selection&lt;/strong&gt; to change the selection outline, or &lt;strong&gt;Cutout&lt;/strong&gt; to tweak the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The maximum width of a line made by the brush (in pixels).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The degree of blurriness of the outer edge of the brush.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Show Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If the check-box is enabled, the selection is always displayed. If it is disabled, the selection is displayed only when editing and remains hidden for the rest of the time.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter specifies the width of the area around the selection/cutout, where the edge refinement is applied.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Threshold&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter specifies the brightness/color range of pixels that will be deleted when increasing the parameter.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter increases the smoothness of the transition within the specified area.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Smoothness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter smoothes the corners of the area, makes the selection/mask contour smoother.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feather&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter softens the transition between the selection/object and the surrounding background creating a semi-transparent area.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contrast&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter sharpens the edges of the selection/object.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Shift&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter reduces or enlarges the selection/object within the transition area changing the transparency of the semi-transparent pixels.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter (only for &lt;b&gt;Cutout&lt;/b&gt;) decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Reset&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;All changes made in this mode will be canceled and the parameters will be set to default values.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Size</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Hardness</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Transition</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Transition</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Smoothness</translation>
    </message>
    <message>
        <source>Feather</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Feather</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Shift</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Shift</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>View Mode:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Refine Radius</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Restore Edge</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refine Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to more accurately define the area of &#x200B;&#x200B;edge refinement for the selection or mask (blue zone).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restore Edge&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool restores the original selection/mask (red zone).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to remove strokes, both blue and red.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Original</translation>
    </message>
    <message>
        <source>Direct</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Inverted Mask</translation>
    </message>
    <message>
        <source>On Black</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On Black</translation>
    </message>
    <message>
        <source>On White</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On White</translation>
    </message>
    <message>
        <source>On Background</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On Custom Background</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Background</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Background</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Uniform</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Non-Uniform</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Drop Colors</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Keep Colors</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Default</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Default</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Using three color plates, determine the colors that should be deleted. Click on a plate to activate the eyedropper tool and sample a color from the image. Double-click on a plate to call the color selection dialog. Right-click on a color plate to clear it.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Background&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Select a type of your image&apos;s background. Depending on the chosen option, the program will use different pixel removing methods.&lt;br&gt;Use the &lt;b&gt;Uniform&lt;/b&gt; option for removing monochrome backgrounds as in blue screen or green screen images.&lt;br&gt;Use the &lt;b&gt;Non-Uniform&lt;/b&gt; option for images with an uneven background.&lt;br&gt;The &lt;b&gt;Gradient&lt;/b&gt; option is intended for removing gradient backgrounds.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drop Colors/Keep Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The higher the &lt;b&gt;Drop Colors&lt;/b&gt; value, the more shades of the specified color will be removed from the image.&lt;br&gt;The higher the &lt;b&gt;Keep Colors&lt;/b&gt; value, the more shades of the specified color remain in the image.&lt;br&gt;The range between these two parameters determines the number of pixels that become translucent.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The parameter decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter blurs the fragment&apos;s edges.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object in the Image Window.</translation>
    </message>
</context>
</TS>
