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
</context>
</TS>
