<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error saving image data back to host application</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Welcome&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rest the pointer on a control to read what it does here. Mark what to keep and what to drop, then press Apply.</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Tool Settings</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Error opening %1:
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the whole image; drag the frame to move the view.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Fit image</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Increase Scale</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Reduce Scale</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scaling</translation>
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
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Brush hardness</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Brush size</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>Set Defaults</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>Blurring</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Repair</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>Drop Colors</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>Keep Colors</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>Fine Tuning</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>Foreground Recovery</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Use Lab</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>Use Priorities</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brush Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The diameter of the brush in pixels.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brush Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How sharp the edge of the brush is; lower values give a softer edge.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Set Defaults&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Returns the tool&apos;s settings to their default values.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Replace&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Each stroke starts a new selection.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Add&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Strokes add to the selection.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtract&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Strokes remove areas from the selection.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How far the selection may spread into similar colors.</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blurring&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How strongly the brush softens the edge of the mask.</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sampling&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When on, the brush erases only colors close to the one under the pointer at the start of the stroke.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Calculate&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The brush works out from the color lists which pixels to keep.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Clean&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The brush removes everything it paints over.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Repair&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The brush keeps everything it paints over.</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Strength&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How strongly the recovery color replaces the background in the edge pixels.</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fine Tuning&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Settings that decide how partly kept pixels are treated.</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Foreground Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restores the object&apos;s color in edge pixels mixed with the background (Calculate mode only).</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sensitivity&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shifts the balance between kept and removed pixels.</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Keep Colors/Drop Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The range between the two values decides which pixels become partly transparent.</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Use Lab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Compares colors in the Lab color space, which is closer to how the eye sees them.</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Use Priorities&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Takes each color&apos;s priority in the lists into account.</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Strength&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How strongly each stroke removes color.</translation>
    </message>
    <message>
        <source>A</source>
        <comment>angle</comment>
        <translation>A</translation>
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
        <source>The project %1 could not be saved:
%2</source>
        <translation>The project %1 could not be saved:
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Close without saving</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</translation>
    </message>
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
    <message>
        <source>Load Project</source>
        <translation>Load Project</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Chroma Key</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>Refine Edges</translation>
    </message>
    <message>
        <source>User&apos;s Background</source>
        <translation>Custom Background</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Learning Center</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Quick Selection</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Magic Brush</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Blur Brush</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>Background Eraser</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>Desaturation Brush</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Restore Brush</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>Keep Color Picker</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>Drop Color Picker</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>Delete Color</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>Load color list</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>Save color list</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>Keep colors</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>Drop colors</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>How to...?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>Change view mode...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>Show Transparent Background</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>Show Color Background</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>Show Halftone Mask</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>Show Trimap</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the whole image; drag the frame to move the view.</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>The number of colors is limited by 5</translation>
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
    <message>
        <source>About the program</source>
        <translation>About the program</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Apply the result to the image</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Load image from file</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Print result image on printer</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Save result image into file</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Cancel the result</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Batch processing</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Run&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Calculates the result.</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cancel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Closes without applying the result.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Batch Processing&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Processes many files with the same settings.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Share&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sends the result to a social network or by e-mail.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refine Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to more accurately define the area of ​​edge refinement for the selection or mask (blue zone).</translation>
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
    <message>
        <source>Ellipse Selection</source>
        <translation>Ellipse Selection</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Freehand Selection</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Polygon Selection</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>Rectangle Selection</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>End %1</translation>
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
    <message>
        <source>Blur Radius</source>
        <translation>Blur Radius</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The width of the edge area that is blurred, in pixels.</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Apply Image</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Blur Brush</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>Decrease Brush Size</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>Increase Brush Size</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>Clear Outside Selection</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>Clear Selection</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Control Panel</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>Desaturation Brush</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deselect</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>Drop Color Picker</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>Erase Brush</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand Tool</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>Keep Color Picker</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Magic Brush</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Manual Mode</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Next Selection Tool</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>Object Selection</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>Other Tools</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Quick Selection</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Restore Brush</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>Switch Color Picker</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom Tool</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>Masking</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>The page could not be opened. Copy its address into a web browser:

%1</source>
        <translation>The page could not be opened. Copy its address into a web browser:

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 home page...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;help...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>About ORVIK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>ORVIK web-site</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferences...</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Fit to View</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hints Panel</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Hot Keys</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Initial Scale</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Interface Scale</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Interface Theme</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Lock the Control Panel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Under Image Window</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Under Settings Panel</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>Double-click to change a hot key</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Videocard &lt;%1&gt; not supported required caps:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Too small texture size: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Not enough blend stages: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Not supported texture format: %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> Line texture-mapping is not supported
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Can&apos;t initialize hardware accelerator:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No graphic 3d accelerator has been found.
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

Please send the log file "ORVIK.log" to %1.
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>Anti-alias</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>Subtract from Selection</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>Feather</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>Fixed Ratio</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>Fixed Size</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>From Center</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>Height</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>Add to Selection</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>Intersect with Selection</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>New Selection</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>Style</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>Width</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Strength, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Strength&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How strongly each stroke makes the painted area transparent.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Strength&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How much of the original image each stroke brings back.</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feather&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Softens the edge of the selection over the given number of pixels.</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anti-alias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Smooths the jagged edges of the selection.</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;From Center&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The shape grows from the point where you start dragging.</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Height&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The height of the shape, in pixels.</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Width&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The width of the shape, in pixels.</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Style&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Normal: drag freely. Fixed Ratio: keeps the proportion of width to height. Fixed Size: draws the given size.</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;New Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The new area replaces the current selection.</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Add to Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The new area is added to the current selection.</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtract from Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The new area is removed from the current selection.</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intersect with Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Only the area shared by the new shape and the current selection stays selected.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Empty layer data inadmissible</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Defaults</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Image types</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Select file to open</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Canceled by user</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Bad File Format</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>Lost data</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Profile</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>Not Raster Layers</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>Smart Objects</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>Paths</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Selections</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Color Space</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Bit Depth</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Orvik Info</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>Could not save %1:</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>Could not open %1:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>The current work is unchanged.</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Quillmere preset</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>Load preset from</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>Save current preset as</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Guidelines is locked</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>Guidelines</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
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
        <translation>Add</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>Guidelines Dialog...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>Guideline Delete</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>Lock Guidelines</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Clear Guidelines</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guides&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Opens the dialog for placing guides by angle and position.</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Delete Guide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes the guide under the pointer.</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lock Guides&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Keeps the guides from being moved or deleted.</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Clear Guides&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Removes all guides.</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color Sliders&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Drag a slider or type a value to change one component of the color.</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>Brightness/Contrast</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>Vibrance/Saturation</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Hue/Saturation</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Color Balance</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterize</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Black &amp;&amp; White</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>Photo Filter</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>Gradient Map</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>Noise Gradient Map</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Selective Color</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>3D LUT</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposure</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>Reds</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>Yellows</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>Greens</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>Cyans</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>Blues</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>Magentas</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Colorize</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>Lightness</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>Colorize</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Relative</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Preserve Luminosity</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Preserve Luminosity</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Bevel</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>BaseEmboss</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Scarf</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>Inner</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Outer</translation>
    </message>
</context>
</TS>
