<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the whole image; drag the frame to move the view.</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;History&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The steps of this session. Click one to go back to it.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Switch History&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Switches between the current history and the one before the last change.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;End Group&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Closes the open group of steps.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;New Document&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Starts a new document from the current step.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Create Checkpoint&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Keeps the current step as a named checkpoint that stays when other steps are removed.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Delete States&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes the selected step and every step after it.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Collapse Group&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Keeps only the last of a row of like steps.</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preview&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The image as it is at the current step.</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Size, colour model and sample size of the image.</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>Create New Document</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>Create Checkpoint</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>Delete states</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>Collapse Group</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>New Document</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>Create Snapshot</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>Source for HistoryBrush</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;History of Changes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click a step to go back to it.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edit&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Commands for the selection and the mask.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hand&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Drag to move the image in the view.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click to zoom in, Alt+click to zoom out.</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rectangle Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Drag to select a rectangle.</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ellipse Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Drag to select an ellipse.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Freehand Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Draw round the area to select.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Polygon Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click the corners; double-click to close.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Load Project&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Opens a saved project with its mask and colour lists.</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Save Project&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Saves the work so you can continue later.</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Chroma Key&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes a uniform background colour, such as a green screen.</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refine Edges&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Improves the edge of the cut-out, such as hair.</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Custom Background&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the cut-out over a picture of your choice.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;How to...&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Links to short lessons and videos.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Quick Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Paint over the object to keep; the edge is found for you.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Magic Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Keeps or drops pixels by the colours in the lists.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Softens the edge of the mask where you paint.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Background Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Makes the painted area transparent.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes colour fringes left by the old background.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;History Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Paints the original image back.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mark what to keep and what to drop, then press Apply.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Keep Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colours of the object; the magic brush keeps them.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Keep Color Picker&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click the image to add a colour to keep.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Delete Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes the chosen colour from the list.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drop Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colours of the background; the magic brush removes them.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drop Color Picker&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click the image to add a colour to drop.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Delete Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes the chosen colour from the list.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Load Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reads both colour lists from a file.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Save Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Writes both colour lists to a file.</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How softly a colour blends into the others.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Priority&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A colour with a higher priority wins over similar ones.</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mask View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Chooses how the result is shown.</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transparent Background&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The cut-out over a checkerboard.</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color Background&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The cut-out over a colour of your choice.</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Halftone Mask&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;White is kept, black is dropped, grey is partly kept.</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Find Unselected Areas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Every partly kept pixel shows in one grey.</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Welcome&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rest the pointer on a control to read what it does here. Mark what to keep and what to drop, then press Apply.</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Open Image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Loads an image from a file.</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Save Image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Writes the result to a file.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Print&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Prints the result.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Help&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Opens the user guide.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;About&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the version and the licence.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Apply&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sends the cut-out back to the image and closes.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferences&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Language, look, hints and hot keys.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Undo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Takes back the last step.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Redo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Does the undone step again.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>Adjust:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Cutout</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>Show Selection</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Area to Adjust&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Specify the type of an area to change. Choose &lt;strong&gt;Selection&lt;/strong&gt; to change the selection outline, or &lt;strong&gt;Cutout&lt;/strong&gt; to tweak the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The maximum width of a line made by the brush (in pixels).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The degree of blurriness of the outer edge of the brush.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Show Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If the check-box is enabled, the selection is always displayed. If it is disabled, the selection is displayed only when editing and remains hidden for the rest of the time.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter specifies the width of the area around the selection/cutout, where the edge refinement is applied.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Threshold&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter specifies the brightness/color range of pixels that will be deleted when increasing the parameter.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter increases the smoothness of the transition within the specified area.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Smoothness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter smoothes the corners of the area, makes the selection/mask contour smoother.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feather&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter softens the transition between the selection/object and the surrounding background creating a semi-transparent area.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contrast&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter sharpens the edges of the selection/object.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Shift&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter reduces or enlarges the selection/object within the transition area changing the transparency of the semi-transparent pixels.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter (only for &lt;b&gt;Cutout&lt;/b&gt;) decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Reset&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;All changes made in this mode will be canceled and the parameters will be set to default values.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>Hardness</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smoothness</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Feather</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>View Mode:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>Refine Radius</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>Restore Edge</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refine Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to more accurately define the area of &#x200B;&#x200B;edge refinement for the selection or mask (blue zone).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restore Edge&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool restores the original selection/mask (red zone).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to remove strokes, both blue and red.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Direct</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>Inverted Mask</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>On Black</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>On White</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>On Custom Background</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Refine</source>
        <translation>Refine Edges</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Uniform</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>Non-Uniform</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>Drop Colors</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>Keep Colors</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Using three color plates, determine the colors that should be deleted. Click on a plate to activate the eyedropper tool and sample a color from the image. Double-click on a plate to call the color selection dialog. Right-click on a color plate to clear it.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Background&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Select a type of your image&apos;s background. Depending on the chosen option, the program will use different pixel removing methods.&lt;br&gt;Use the &lt;b&gt;Uniform&lt;/b&gt; option for removing monochrome backgrounds as in blue screen or green screen images.&lt;br&gt;Use the &lt;b&gt;Non-Uniform&lt;/b&gt; option for images with an uneven background.&lt;br&gt;The &lt;b&gt;Gradient&lt;/b&gt; option is intended for removing gradient backgrounds.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drop Colors/Keep Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The higher the &lt;b&gt;Drop Colors&lt;/b&gt; value, the more shades of the specified color will be removed from the image.&lt;br&gt;The higher the &lt;b&gt;Keep Colors&lt;/b&gt; value, the more shades of the specified color remain in the image.&lt;br&gt;The range between these two parameters determines the number of pixels that become translucent.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The parameter decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter blurs the fragment&apos;s edges.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object in the Image Window.</translation>
    </message>
</context>
</TS>
