#!/usr/bin/env python3
"""Generates the style bundle: the palette documents of every style folder,
the state variants of the drawn icons, and the resource collection that
embeds them.

    python3 gui/styles/generate_bundle.py

Output goes to gui/styles/bundle/ and gui/styles/style_bundle.qrc; both are
committed, so the build needs no Python. Run it again after changing a
colour table or a master drawing in masters/.
"""

import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'bundle')
MASTERS = os.path.join(HERE, 'masters')
# Master folders copied as they are into the base style: the split-view
# panel's mode and canvas-colour icons, the main window's top-bar, tool,
# view-mode and selection buttons, the library panels' buttons, the history's
# checkpoint, the magic brush's modes, the guide kinds, and the property
# panels' eyedroppers, curve modes and gradient reversal.
SHARED_PICTURES = ['splitmodes', 'topbar', 'red_topbar', 'tools', 'components', 'modes', 'select', 'brush', 'other',
                   'DocumentFilters', os.path.join('DocumentFilters', 'Curve'),
                   os.path.join('DocumentFilters', 'Gradient')]
# Masters in those folders that are colour templates for the state variants,
# not pictures of their own.
TEMPLATE_MASTERS = {os.path.join('components', 'arrow_down.svg')}

STANDARD_ROLES = ['WindowText', 'Button', 'Light', 'Midlight', 'Dark', 'Mid', 'Text', 'BrightText',
                  'ButtonText', 'Base', 'Window', 'Shadow', 'Highlight', 'HighlightedText', 'Link',
                  'LinkVisited', 'AlternateBase', 'ToolTipBase', 'ToolTipText']

# Standard palettes of the three offered styles: one colour for every group,
# or (active, inactive, disabled). Columns: dark, light, mid.
OFFERED_STANDARD = {
    'WindowText': (((225, 225, 225), (225, 225, 225), (105, 105, 105)), ((0, 0, 0), (0, 0, 0), (150, 150, 150)), ((255, 255, 255), (255, 255, 255), (105, 105, 105))),
    'Button': ((47, 47, 47), ((253, 253, 253), (253, 253, 253), (240, 240, 240)), (47, 47, 47)),
    'Light': ((96, 96, 96), (96, 96, 96), (96, 96, 96)),
    'Midlight': ((96, 96, 96), (109, 109, 109), (139, 139, 139)),
    'Dark': ((41, 41, 41), (41, 41, 41), (41, 41, 41)),
    'Mid': ((52, 52, 52), (183, 183, 183), (52, 52, 52)),
    'Text': (((255, 255, 255), (255, 255, 255), (105, 105, 105)), ((0, 0, 0), (0, 0, 0), (150, 150, 150)), ((255, 255, 255), (255, 255, 255), (105, 105, 105))),
    'BrightText': (((255, 255, 255), (255, 255, 255), (52, 52, 52)), ((255, 255, 255), (255, 255, 255), (127, 127, 127)), ((255, 255, 255), (255, 255, 255), (127, 127, 127))),
    'ButtonText': (((255, 255, 255), (255, 255, 255), (105, 105, 105)), ((0, 0, 0), (0, 0, 0), (150, 150, 150)), ((255, 255, 255), (255, 255, 255), (105, 105, 105))),
    'Base': ((63, 63, 63), (243, 243, 243), (85, 85, 85)),
    'Window': ((47, 47, 47), (199, 199, 199), (65, 65, 65)),
    'Shadow': ((102, 102, 102), (102, 102, 102), (102, 102, 102)),
    'Highlight': ((96, 96, 96), (224, 224, 224), (127, 127, 127)),
    'HighlightedText': (((255, 255, 255), (255, 255, 255), (105, 105, 105)), ((0, 0, 0), (0, 0, 0), (150, 150, 150)), ((255, 255, 255), (255, 255, 255), (105, 105, 105))),
    'Link': ((100, 144, 177), (100, 144, 177), ((180, 220, 255), (180, 220, 255), (200, 244, 255))),
    'LinkVisited': ((100, 144, 177), (100, 144, 177), (100, 144, 177)),
    'AlternateBase': ((96, 96, 96), (255, 255, 255), (127, 127, 127)),
    'ToolTipBase': (((0, 120, 225), (255, 255, 220), (255, 255, 220)), ((0, 120, 225), (255, 255, 220), (255, 255, 220)), ((0, 120, 225), (255, 255, 220), (255, 255, 220))),
    'ToolTipText': (((24, 24, 24), (24, 24, 24), (53, 53, 53)), ((24, 24, 24), (24, 24, 24), (53, 53, 53)), ((24, 24, 24), (24, 24, 24), (53, 53, 53))),
}

# Extended roles in number order (1 to 128); None = no entry in the file.
# Columns: dark, light, mid shadow styles.
EXTENDED = [
    ('ToolButtonHighlight', (33, 33, 33), (152, 152, 152), (49, 49, 49)),
    ('MenuItemHighlight', (96, 96, 96), (127, 127, 127, 127), (127, 127, 127, 127)),
    ('Button1', (141, 141, 141), (184, 184, 184), (141, 141, 141)),
    ('Button2', (171, 171, 171), (0, 0, 0), (171, 171, 171)),
    ('Splitter1', (74, 74, 74, 74), (74, 74, 74, 74), (74, 74, 74, 74)),
    ('ChartPen', (44, 44, 44), (44, 44, 44), (44, 44, 44)),
    ('ChartGrid', (187, 187, 187), (187, 187, 187), (187, 187, 187)),
    ('Layers1', (255, 0, 0), (255, 0, 0), (255, 0, 0)),
    ('Layers2', (179, 179, 179), (179, 179, 179), (179, 179, 179)),
    ('Layers3', (30, 30, 30), (30, 30, 30), (30, 30, 30)),
    ('ColorComponent1', (94, 94, 94), (94, 94, 94), (94, 94, 94)),
    ('RangeGradientSlider1', (135, 131, 126), (135, 131, 126), (135, 131, 126)),
    ('RangeGradientSlider2', (74, 74, 74), (74, 74, 74), (74, 74, 74)),
    ('ColorWidget2Pen', (200, 0, 0), (200, 0, 0), (200, 0, 0)),
    ('ColorPalette1', (47, 47, 47, 100), (174, 174, 174, 100), (183, 183, 183, 100)),
    ('ColorPalette2', (74, 74, 74, 155), (74, 74, 74, 155), (74, 74, 74, 155)),
    ('ColorPaletteDelimiter', None, None, None),
    ('ColorPaletteInnerFrame', (217, 217, 217), (217, 217, 217), (217, 217, 217)),
    ('ColorPaletteGradient0', (80, 80, 80), (80, 80, 80), (80, 80, 80)),
    ('ColorPaletteGradient1', (185, 185, 185), (185, 185, 185), (185, 185, 185)),
    ('ColorPaletteGradient2', (0, 0, 3, 0), (0, 0, 3, 0), (0, 0, 3, 0)),
    ('ColorBasketDark', None, None, None),
    ('ColorBasketLight', None, None, None),
    ('ColorBasketSelected', None, None, None),
    ('ColorBasketNormal', None, None, None),
    ('ColorButton1', (192, 220, 192), (192, 220, 192), (192, 220, 192)),
    ('ColorButton2', (217, 217, 217), (217, 217, 217), (217, 217, 217)),
    ('ColorButton3', (119, 119, 119), (119, 119, 119), (119, 119, 119)),
    ('ColorButton4', (185, 185, 185), (185, 185, 185), (185, 185, 185)),
    ('ColorButton5', (74, 74, 74), (74, 74, 74), (74, 74, 74)),
    ('ComponentDark', (0, 120, 255), (0, 120, 255), (0, 120, 255)),
    ('ComponentLight', (102, 102, 102), (102, 102, 102), (102, 102, 102)),
    ('ViewportTilteScheme', (255, 255, 255, 160), (255, 255, 255, 160), (255, 255, 255, 160)),
    ('ZipViewUiBase', None, None, None),
    ('ZipViewUiHighlight', None, None, None),
    ('ZipViewUiText', None, None, None),
    ('OverlayEdge', (255, 160, 0), (255, 160, 0), (255, 160, 0)),
    ('OverlayTransparent', (255, 160, 0, 100), (255, 160, 0, 100), (255, 160, 0, 100)),
    ('SwatchesLine', (4, 94, 94), (4, 94, 94), (4, 94, 94)),
    ('HintText', (255, 255, 255), (0, 0, 0), (255, 255, 255)),
    ('HintBackground', (63, 63, 63), (243, 243, 243), (85, 85, 85)),
    ('SepartingLines', (96, 96, 96), (0, 255, 0), (139, 139, 139)),
    ('TabLineHighlight', (96, 96, 96), (109, 109, 109), (139, 139, 139)),
    ('TabLineShadow', (96, 96, 96), (109, 109, 109), (139, 139, 139)),
    ('TabShadow', None, None, None),
    ('TabBorder', (96, 96, 96), (109, 109, 109), (139, 139, 139)),
    ('WindowTitle', (255, 255, 255), (0, 0, 0), (255, 255, 255)),
    ('WindowBorder', (96, 96, 96), (109, 109, 109), (139, 139, 139)),
    ('RulersBackground', (96, 96, 96), (174, 174, 174), (65, 65, 65)),
    ('RulersMarks', (255, 255, 255), (109, 109, 109), (139, 139, 139)),
    ('RulersMouseMark', (136, 136, 136), (136, 136, 136), (136, 136, 136)),
    ('NavigatorTicks', (160, 160, 160), (160, 160, 160), (160, 160, 160)),
    ('RollupHeaderColor', (47, 47, 47), (199, 199, 199), (65, 65, 65)),
    ('IndicatorArrowBase', (194, 194, 194), (85, 85, 85), (194, 194, 194)),
    ('IndicatorArrowShadow', (126, 126, 126), (85, 85, 85), (126, 126, 126)),
    ('IndicatorArrowHidhlight', (255, 255, 255), (255, 255, 255), (255, 255, 255)),
    ('IndicatorArrowDisabled', (126, 126, 126), (200, 200, 200), (126, 126, 126)),
    ('SliderFrame', (102, 102, 102), (102, 102, 102), (102, 102, 102)),
    ('SliderArrow', (224, 225, 227), (0, 0, 0), (255, 255, 255)),
    ('TopBarBackground', (47, 47, 47), (199, 199, 199), (65, 65, 65)),
    ('ProgressBarBackground', (74, 74, 74), (243, 243, 243), (74, 74, 74)),
    ('ProgressBarItem', (136, 136, 136), (199, 199, 199), (136, 136, 136)),
    ('ShowCaseCheckedItem', (131, 131, 131), (131, 131, 131), (131, 131, 131)),
    ('WindowBase', (47, 47, 47), (200, 200, 200), (96, 96, 96)),
    ('WindowAlternateBase', (55, 55, 55), (255, 255, 255), (70, 70, 70)),
    ('ViewportBackground', (63, 63, 63), (243, 243, 243), (85, 85, 85)),
    ('DualSliderMiddleArea', (126, 126, 126), (194, 194, 194), (126, 126, 126)),
    ('ViewportSplitterLine', (225, 225, 225), (225, 225, 225), (225, 225, 225)),
    ('ViewportSplitterLineDisabled', (128, 128, 128), (128, 128, 128), (128, 128, 128)),
    ('ActiveTabHeaderColor', (47, 47, 47), (199, 199, 199), (65, 65, 65)),
    ('TabSelectedTextColor', (255, 255, 255), (0, 0, 0), (255, 255, 255)),
    ('ButtonNormalColor', (33, 33, 33), (253, 253, 253), (75, 75, 75)),
    ('ButtonHoveredColor', (33, 33, 33), (245, 245, 245), (49, 49, 49)),
    ('ButtonClickedColor', (20, 20, 20), (20, 20, 20), (39, 39, 39)),
    ('ButtonCheckedColor', (38, 38, 38), (213, 213, 213), (39, 39, 39)),
    ('ButtonDisabledColor', (66, 66, 66), (66, 66, 66), (66, 66, 66)),
    ('TooLButtonBorder', (38, 38, 38), (199, 199, 199), (75, 75, 75)),
    ('RollupHeaderTextColor', (220, 220, 220), (0, 0, 0), (255, 255, 255)),
    ('RollupTableInnerBorderColor', (96, 96, 96), (109, 109, 109), (96, 96, 96)),
    ('DockingUnderTabTitleLineColor', (74, 74, 74), (74, 74, 74), (74, 74, 74)),
    ('DockingWindowBorderColor', (74, 74, 74), (74, 74, 74), (74, 74, 74)),
    ('DockingFilterFooterSeparatorColor', (96, 96, 96), (109, 109, 109), (147, 147, 147)),
    ('SpinBoxBackgroundColor', (33, 33, 33), (255, 255, 255), (75, 75, 75)),
    ('ScrollAreaDelimeter', (96, 96, 96), (109, 109, 109), (139, 139, 139)),
    ('ShadowEffectColor', (47, 47, 47, 128), (199, 199, 199, 128), (65, 65, 65, 128)),
    ('ComboBoxFrameColor', (93, 93, 93), (109, 109, 109), (139, 139, 139)),
    ('NavigatorImageFrameColor', (137, 137, 137), (137, 137, 137), (137, 137, 137)),
    ('SliderHandleColor', (196, 196, 196), (130, 131, 131), (196, 196, 196)),
    ('SliderLeftColor', (126, 126, 126), (194, 194, 194), (126, 126, 126)),
    ('SpinBoxFrameColor', (33, 33, 33), (109, 109, 109), (75, 75, 75)),
    ('RGBSliderHandleColor', (41, 41, 41), (41, 41, 41), (41, 41, 41)),
    ('BrushPresetHoveredColor', (108, 109, 109), (199, 199, 199), (108, 109, 109)),
    ('NewDockPresetClickedColor', (20, 20, 20), (184, 184, 184), (165, 165, 165)),
    ('NewDockPresetHoveredColor', (33, 33, 33), (224, 224, 224), (183, 183, 183)),
    ('NewDockPresetCheskedColor', (38, 38, 38), (224, 224, 224), (52, 52, 52)),
    ('HistoryDefaultColor', (96, 96, 96), (96, 96, 96), (96, 96, 96)),
    ('FileInfoDefaultColor', (102, 102, 102), (102, 102, 102), (102, 102, 102)),
    ('FileInfoAlternativeColor', (120, 120, 120), (120, 120, 120), (120, 120, 120)),
    ('BrushPresetUncheckedColor', (96, 96, 96), (255, 0, 0), (96, 96, 96)),
    ('SliderHandleFrameColor', (196, 196, 196), (150, 150, 150), (196, 196, 196)),
    ('ImageWindowCentralWidgetColor', (84, 84, 84), (199, 199, 199), (152, 152, 152)),
    ('MenuAndComboboxSplittersColor', (110, 110, 110), (110, 110, 110), (110, 110, 110)),
    ('FloatingDockFrameColor', (108, 108, 108), (109, 109, 109), (139, 139, 139)),
    ('DoubleSliderHandsArea', (66, 66, 66), (66, 66, 66), (66, 66, 66)),
    ('SliderDisableHandleFrameColor', (61, 61, 61), (151, 151, 151), (130, 130, 130)),
    ('SliderDisableHandleColor', (61, 61, 61), (113, 114, 114), (130, 130, 130)),
    ('PicturePresetComboBackSelectColor', (20, 20, 20), (213, 213, 213), (39, 39, 39)),
    ('PicturePresetComboBackHoverColor', (47, 47, 47), (200, 200, 200), (65, 65, 65)),
    ('PicturePresetComboFrameNormalColor', (96, 96, 96), (109, 109, 109), (127, 127, 127)),
    ('PicturePresetComboFrameSelectColor', (0, 116, 214), (0, 116, 214), (0, 116, 214)),
    ('NotificationsNewsItemBackgroundColor', (63, 63, 63), (243, 243, 243), (85, 85, 85)),
    ('ProductModeHoveredColor', (215, 215, 215), (255, 255, 255), (215, 215, 215)),
    ('ProductModeSelectedColor', (255, 255, 255), (0, 0, 0), (255, 255, 255)),
    ('ProductModeActiveColor', (164, 164, 164), (164, 164, 164), (164, 164, 164)),
    ('OnKeyBoardFocusColor', (0, 116, 214), (0, 116, 214), (0, 116, 214)),
    ('HighLightDecorationColor', (96, 96, 96), (224, 224, 224), (174, 174, 174)),
    ('ScrollSliderColor', (144, 144, 144), (144, 144, 144), (144, 144, 144)),
    ('TabBackgroundColor', (47, 47, 47), (199, 199, 199), (65, 65, 65)),
    ('TabRealBackgroundColor', (63, 63, 63), (243, 243, 243), (85, 85, 85)),
    ('ToolBarBackground', (63, 63, 63), (199, 199, 199), (65, 65, 65)),
    ('SpinBoxShadowColor', (0, 0, 0, 100), (0, 0, 0, 100), (0, 0, 0, 100)),
    ('ButtonHoveredFrame', (0, 113, 210), (0, 113, 210), (0, 113, 210)),
    ('ButtonClickedFrame', (2, 120, 220), (2, 120, 220), (2, 120, 220)),
    ('ToolButtonBG', (50, 50, 50), (221, 221, 221), (75, 75, 75)),
    ('ComboboxNormalColor', (33, 33, 33), (253, 253, 253), (75, 75, 75)),
    ('ComboboxHoveredColor', (33, 33, 33), (245, 245, 245), (49, 49, 49)),
    ('ComboboxClickedColor', (20, 20, 20), (213, 213, 213), (39, 39, 39)),
    ('SliderRightColor', (30, 30, 30), (255, 255, 255), (30, 30, 30)),
]


def g(c):
    """A grey."""
    return (c, c, c)


def groups(value):
    if isinstance(value[0], tuple):
        return value
    return (value, value, value)


def standard_of(column):
    return {role: groups(OFFERED_STANDARD[role][column]) for role in STANDARD_ROLES}


def text_roles(normal, disabled):
    return {r: (normal, normal, disabled) for r in ('WindowText', 'Text', 'ButtonText')}


def own_standard(window, base, alternate, text, text_disabled, button, button_disabled, light, midlight,
                 dark, mid, shadow, highlight, highlighted_text, link, link_visited):
    p = {
        'Window': window, 'Base': base, 'AlternateBase': alternate,
        'Button': (button, button, button_disabled), 'BrightText': (g(255), g(255), g(127)),
        'Light': light, 'Midlight': midlight, 'Dark': dark, 'Mid': mid, 'Shadow': shadow,
        'Highlight': highlight, 'HighlightedText': (highlighted_text, highlighted_text, text_disabled),
        'Link': link, 'LinkVisited': link_visited,
        'ToolTipBase': (255, 255, 220), 'ToolTipText': ((24, 24, 24), (24, 24, 24), (53, 53, 53)),
    }
    p.update(text_roles(text, text_disabled))
    return {role: groups(p[role]) for role in STANDARD_ROLES}


def extended_of(column, overrides=None, window=None):
    table = {name: row[column] for name, *row in EXTENDED}
    if window is not None:
        # The roles that paint window-coloured areas follow the style's window colour.
        for name in ('RollupHeaderColor', 'TopBarBackground', 'WindowBase', 'ActiveTabHeaderColor',
                     'TabBackgroundColor', 'ToolBarBackground'):
            table[name] = window
    table.update(overrides or {})
    return table


# The flat Modern styles' own colours (light ModernStyle, dark grey ModernGray).
MODERN = {
    'ToolButtonHighlight': ((127, 127, 127, 255), (52, 52, 52, 255)),
    'MenuItemHighlight': ((127, 127, 127, 255), (52, 52, 52, 255)),
    'TabLineHighlight': (g(188), g(96)),
    'TabLineShadow': (g(215), g(74)),
    'TabShadow': (g(215), g(74)),
    'WindowBorder': (g(188), g(96)),
    'SliderFrame': ((160, 160, 160, 255), (102, 102, 102, 255)),
    'WindowBase': ((215, 215, 215, 255), (74, 74, 74, 255)),
    'ActiveTabHeaderColor': ((127, 127, 127, 255), (108, 109, 109, 255)),
    'TabSelectedTextColor': ((255, 255, 255, 255), (255, 255, 255, 255)),
    'MenuAndComboboxSplittersColor': ((198, 198, 198, 255), (110, 110, 110, 255)),
    'ScrollSliderColor': ((102, 102, 102, 255), (144, 144, 144, 255)),
}

MODERN_GRAY_STANDARD = {
    'Window': g(74), 'Base': g(96), 'AlternateBase': (g(52), g(90), g(90)),
    'Button': (g(74), g(74), g(66)), 'BrightText': (g(255), g(255), g(52)),
    'Light': g(96), 'Midlight': g(96), 'Dark': g(41), 'Mid': g(52), 'Shadow': g(102),
    'Highlight': g(52), 'HighlightedText': g(255), 'Link': (100, 144, 177), 'LinkVisited': (100, 144, 177),
    'ToolTipBase': (255, 255, 220), 'ToolTipText': ((24, 24, 24), (24, 24, 24), (53, 53, 53)),
}
MODERN_GRAY_STANDARD.update(text_roles(g(220), g(105)))

DARK, LIGHT, MID = 0, 1, 2

# Our own light palettes draw the progress label in white on the chunk: a
# chunk this dark keeps it readable (about 5:1; the light column's 199 gives 1.6:1).
OWN_LIGHT = {'ProgressBarItem': g(110)}

STYLES = {
    'ModernDarkShadow': (standard_of(DARK), extended_of(DARK)),
    'ModernLightShadow': (standard_of(LIGHT), extended_of(LIGHT)),
    'ModernMidShadow': (standard_of(MID), extended_of(MID)),
    'ModernGray': ({r: groups(MODERN_GRAY_STANDARD[r]) for r in STANDARD_ROLES},
                   extended_of(DARK, {k: v[1] for k, v in MODERN.items()})),
    'ModernStyle': (own_standard(g(215), g(243), g(255), g(0), g(150), g(240), g(228), g(255), g(188), g(160),
                                 g(200), g(102), g(200), g(0), (0, 102, 204), (102, 51, 153)),
                    extended_of(LIGHT, {**{k: v[0] for k, v in MODERN.items()}, **OWN_LIGHT})),
    # The classic family: a light default with dark and middle-grey variants.
    'OrvikStyle': (own_standard(g(212), g(255), g(240), g(0), g(128), g(225), g(216), g(255), g(234), g(160),
                                g(180), g(105), (51, 153, 255), g(255), (0, 0, 238), (85, 26, 139)),
                   extended_of(LIGHT, OWN_LIGHT, window=g(212))),
    'DarkStyle': (own_standard(g(56), g(42), g(66), g(230), g(110), g(64), g(58), g(96), g(80), g(32), g(48),
                               g(20), (70, 110, 160), g(255), (100, 144, 177), (140, 120, 180)),
                  extended_of(DARK, window=g(56))),
    'MidStyle': (own_standard(g(110), g(128), g(118), g(255), g(170), g(120), g(112), g(160), g(140), g(70),
                              g(90), g(50), (80, 120, 170), g(255), (180, 220, 255), (150, 170, 210)),
                 extended_of(MID, window=g(110))),
}

# Colours of the drawn caption buttons per style: glyph, hover back, pressed back.
CAPTION = {
    'ModernDarkShadow': ('#ffffff', '#3c3c3c', '#141414'),
    'ModernLightShadow': ('#000000', '#e0e0e0', '#b8b8b8'),
    'ModernMidShadow': ('#ffffff', '#555555', '#272727'),
    'ModernGray': ('#ffffff', '#606060', '#343434'),
    'ModernStyle': ('#000000', '#e0e0e0', '#bcbcbc'),
    'OrvikStyle': ('#000000', '#e5e5e5', '#c0c0c0'),
    'DarkStyle': ('#e6e6e6', '#505050', '#202020'),
    'MidStyle': ('#ffffff', '#787878', '#464646'),
}
CLOSE_HOT = '#e81123'
CAPTION_GLYPHS = ['top-icon-minw', 'top-icon-maxw', 'top-icon-restoresize', 'top-icon-closew']


def triple(c):
    return ';'.join(str(v) for v in c)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def standard_document(palette):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<!DOCTYPE palette>', '<palette version="1.0">']
    for role in STANDARD_ROLES:
        a, i, d = palette[role]
        lines.append('  <color name="%s" active="%s" inactive="%s" disabled="%s"/>'
                     % (role, triple(a), triple(i), triple(d)))
    lines.append('</palette>')
    return '\n'.join(lines) + '\n'


def extended_document(table):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<!DOCTYPE palette>', '<palette version="1.0">']
    for name, *_ in EXTENDED:
        if table[name] is not None:
            lines.append('  <color name="%s" active="%s"/>' % (name, triple(table[name])))
    lines.append('</palette>')
    return '\n'.join(lines) + '\n'


def caption_variants(master, glyph, hover, pressed):
    # state suffix -> (glyph opacity, back colour, back opacity, close back colour)
    states = {
        'normal': ('1', hover, '0', hover),
        'normal-hovered': ('1', hover, '1', CLOSE_HOT),
        'normal-clicked': ('1', pressed, '1', CLOSE_HOT),
        'normal-disabled': ('0.35', hover, '0', hover),
    }
    for suffix, (glyph_opacity, back, back_opacity, close_back) in states.items():
        text = (master.replace('@GLYPH@', glyph).replace('@GLYPH_OPACITY@', glyph_opacity)
                .replace('@BACK@', back).replace('@BACK_OPACITY@', back_opacity)
                .replace('@CLOSE_BACK@', close_back))
        yield suffix, text


def hexcolour(c):
    return '#%02x%02x%02x' % tuple(c[:3])


def fill(master, values):
    for key, value in values.items():
        master = master.replace('@%s@' % key, value)
    return master


def master_text(name):
    with open(os.path.join(MASTERS, name), encoding='utf-8') as f:
        return f.read()


MODERN_FOLDERS = ['ModernStyle', 'ModernGray', 'ModernDarkShadow', 'ModernLightShadow', 'ModernMidShadow']
SHADOW_FOLDERS = ['ModernDarkShadow', 'ModernLightShadow', 'ModernMidShadow']
STD_ICONS = ['MessageBoxInformation', 'MessageBoxWarning', 'MessageBoxCritical', 'MessageBoxQuestion',
             'to_parent', 'new_folder', 'view_detail', 'view_thumb', 'view_list', 'arrow_back', 'arrow_forward']
TICK = '<polyline points="3.5,7 6,9.5 10.5,4.5" fill="none" stroke="%s" stroke-width="1.75"/>'
DASH = '<rect x="3.5" y="6.25" width="7" height="1.5" fill="%s"/>'
DOT = '<circle cx="7" cy="7" r="3.25" fill="%s"/>'


def indicator_variants(style):
    """Check-box and radio-button pictures: kind and state suffix -> file text."""
    standard, extended = STYLES[style]
    base = hexcolour(standard['Base'][0])
    frame = hexcolour(extended['ComboBoxFrameColor'])
    accent = hexcolour(extended['OnKeyBoardFocusColor'])
    hover = hexcolour(extended['ButtonHoveredFrame'])
    pressed = hexcolour(extended['ButtonClickedFrame'])
    states = {'': ('1', frame), '-hovered': ('1', hover), '-clicked': ('1', pressed), '-disabled': ('0.4', frame)}
    check, radio = master_text(os.path.join('skin', 'checkbox.svg')), master_text(os.path.join('skin', 'radiobutton.svg'))
    for suffix, (opacity, border) in states.items():
        on_back = pressed if suffix == '-clicked' else accent
        yield 'checkbox-normal' + suffix, fill(check, {'OPACITY': opacity, 'BOX': base, 'FRAME': border, 'GLYPH': ''})
        yield 'checkbox-checked' + suffix, fill(check, {'OPACITY': opacity, 'BOX': on_back, 'FRAME': on_back,
                                                        'GLYPH': TICK % '#ffffff'})
        yield 'checkbox-partial' + suffix, fill(check, {'OPACITY': opacity, 'BOX': on_back, 'FRAME': on_back,
                                                        'GLYPH': DASH % '#ffffff'})
        yield 'radiobutton-normal' + suffix, fill(radio, {'OPACITY': opacity, 'BOX': base, 'FRAME': border,
                                                          'GLYPH': ''})
        yield 'radiobutton-checked' + suffix, fill(radio, {'OPACITY': opacity, 'BOX': base, 'FRAME': on_back,
                                                           'GLYPH': DOT % on_back})


def arrow_variants(style):
    extended = STYLES[style][1]
    arrow = master_text(os.path.join('components', 'arrow_down.svg'))
    colours = {'normal': extended['IndicatorArrowBase'], 'checked': extended['OnKeyBoardFocusColor'],
               'disabled': extended['IndicatorArrowDisabled']}
    for state, colour in colours.items():
        yield 'arrow_down-' + state, fill(arrow, {'ARROW': hexcolour(colour)})


def std_variants(style):
    glyph = hexcolour(STYLES[style][0]['WindowText'][0])
    for name in STD_ICONS:
        master = master_text(os.path.join('std', name + '.svg'))
        yield name + '-normal', fill(master, {'OPACITY': '1', 'GLYPH': glyph})
        yield name + '-normal-disabled', fill(master, {'OPACITY': '0.35', 'GLYPH': glyph})


CLASSIC_FOLDERS = ['OrvikStyle', 'DarkStyle', 'MidStyle']
# The status bar's size grip: 16 x 21 pixels, the top 5 rows left clear (the
# style's grip size is the height less those rows), dots in a corner triangle;
# the hover, clicked and disabled states differ in the dots' opacity.
GRIP_SIZE = (16, 21)


def png(width, height, pixels):
    """A true-colour PNG with alpha from rows of (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in pixels)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def grip_picture(style, state=''):
    r, g, b = STYLES[style][0]['WindowText'][0][:3]
    alpha = {'': 150, '-hover': 220, '-clicked': 255, '-disabled': 60}[state]
    width, height = GRIP_SIZE
    rows = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for i in range(3):
        for j in range(3 - i):
            x, y = width - 4 - 4 * j, height - 4 - 4 * i
            for dx in range(2):
                for dy in range(2):
                    rows[y + dy][x + dx] = (r, g, b, alpha)
    return png(width, height, rows)


def indexed_png(rows, colours):
    """A palette PNG (colour 0 transparent) from rows of colour indices."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    raw = b''.join(b'\0' + bytes(row) for row in rows)
    header = struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 3, 0, 0, 0)
    palette = b''.join(bytes(c) for c in colours)
    alpha = bytes([0] + [255] * (len(colours) - 1))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'PLTE', palette) + chunk(b'tRNS', alpha) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# The tool bar's grip: one 3 x 3 dot per tile; the style recolours the
# indices (1 shadow, 2 between, 3 light), so every style shares the picture.
HANDLE_TILE = [[1, 2, 0], [2, 3, 0], [0, 0, 0]]


def drawn_binaries(style):
    """Pixel pictures written by the script, as (path in the style folder, bytes)."""
    if style in CLASSIC_FOLDERS:
        for state in ('', '-hover', '-clicked', '-disabled'):
            yield os.path.join('skin', 'win', 'statusbar-resizeico%s.png' % state), grip_picture(style, state)
    if style == 'OrvikStyle':
        yield os.path.join('skin', 'toolbar-handle.png'), indexed_png(
            HANDLE_TILE, [(0, 0, 0), (64, 64, 64), (128, 128, 128), (255, 255, 255)])
        # The splitter's grip: the same dot, tiled with 2-pixel gaps by the style.
        yield os.path.join('skin', 'toolbar-handle-simple.png'), indexed_png(
            [[1, 2], [2, 3]], [(0, 0, 0), (64, 64, 64), (128, 128, 128), (255, 255, 255)])


# The old skin's slider, 18 pixels high: the groove a 6-pixel band in the
# middle (blue left of the handle, grey right of it, rounded end caps), the
# handle an outlined light-grey knob 11 pixels wide.
OLD_SLIDER_HEIGHT = 18
OLD_GROOVE_ROWS = range(6, 12)
OLD_COLOURS = {'blue': (58, 120, 200, 255), 'grey': (150, 150, 150, 255)}


def old_skin_pictures():
    """The old skin's slider images, as (path in ":/OldStyle/", bytes)."""
    clear = (0, 0, 0, 0)
    h = OLD_SLIDER_HEIGHT
    for colour in ('blue', 'grey'):
        rows = [[OLD_COLOURS[colour] if y in OLD_GROOVE_ROWS else clear] * 4 for y in range(h)]
        yield 'skin/slider_%s_brush.png' % colour, png(4, h, rows)
    for side, rounded in (('left', 0), ('right', 1)):
        rows = []
        for y in range(h):
            inner = y in OLD_GROOVE_ROWS[1:-1]
            row = [OLD_COLOURS['grey'] if y in OLD_GROOVE_ROWS and (inner or x != rounded) else clear
                   for x in range(2)]
            rows.append(row)
        yield 'skin/slider_%s_brush.png' % side, png(2, h, rows)
    width, outline, body = 11, (80, 80, 80, 255), (225, 225, 225, 255)
    rows = []
    for y in range(h):
        row = []
        for x in range(width):
            corner = (x in (0, width - 1)) and (y in (0, h - 1))
            edge = x in (0, width - 1) or y in (0, h - 1)
            row.append(clear if corner else outline if edge else body)
        rows.append(row)
    yield 'skin/slider_brush.png', png(width, h, rows)


def drawn_pictures(style):
    """Pictures drawn from the masters, as (path in the style folder, text)."""
    for name, text in std_variants(style):
        yield os.path.join('std', name + '.svg'), text
    for name, text in indicator_variants(style):
        yield os.path.join('skin', name + '.svg'), text
    if style in MODERN_FOLDERS:
        for name, text in arrow_variants(style):
            yield os.path.join('components', name + '.svg'), text
            if style in SHADOW_FOLDERS:
                yield os.path.join('topbar', name + '.svg'), text


def main():
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    files = []
    for style, (standard, extended) in STYLES.items():
        folder = os.path.join('Styles', style)
        write(os.path.join(OUT, folder, 'Standard.palette'), standard_document(standard))
        write(os.path.join(OUT, folder, 'Extended.palette'), extended_document(extended))
        files += [os.path.join(folder, 'Standard.palette'), os.path.join(folder, 'Extended.palette')]
        glyph, hover, pressed = CAPTION[style]
        for base in CAPTION_GLYPHS:
            with open(os.path.join(MASTERS, base + '.svg'), encoding='utf-8') as f:
                master = f.read()
            for suffix, text in caption_variants(master, glyph, hover, pressed):
                name = os.path.join(folder, 'skin', '%s-%s.svg' % (base, suffix))
                write(os.path.join(OUT, name), text)
                files.append(name)
        for relative, text in drawn_pictures(style):
            name = os.path.join(folder, relative)
            write(os.path.join(OUT, name), text)
            files.append(name)
        for relative, data in drawn_binaries(style):
            name = os.path.join(folder, relative)
            os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
            with open(os.path.join(OUT, name), 'wb') as f:
                f.write(data)
            files.append(name)
    for relative, data in old_skin_pictures():
        name = os.path.join('OldStyle', relative)
        os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
        files.append(name)
    # Pictures every style shares, found through the fallback to OrvikStyle.
    for folder in SHARED_PICTURES:
        for name in sorted(os.listdir(os.path.join(MASTERS, folder))):
            if os.path.join(folder, name) in TEMPLATE_MASTERS or os.path.isdir(os.path.join(MASTERS, folder, name)):
                continue
            # The icon loader finds a drawing by its normal state's name.
            base, ext = os.path.splitext(name)
            relative = os.path.join('Styles', 'OrvikStyle', folder, base + '-normal' + ext)
            os.makedirs(os.path.dirname(os.path.join(OUT, relative)), exist_ok=True)
            shutil.copyfile(os.path.join(MASTERS, folder, name), os.path.join(OUT, relative))
            files.append(relative)
    cursor = os.path.join('cursors', 'slider_cursor.svg')
    os.makedirs(os.path.join(OUT, 'cursors'), exist_ok=True)
    shutil.copyfile(os.path.join(MASTERS, 'slider_cursor.svg'), os.path.join(OUT, cursor))
    files.append(cursor)

    entries = '\n'.join('    <file alias="%s">bundle/%s</file>' % (f.replace(os.sep, '/'), f.replace(os.sep, '/'))
                        for f in sorted(files))
    write(os.path.join(HERE, 'style_bundle.qrc'),
          '<!-- Generated by generate_bundle.py; do not edit. -->\n'
          '<RCC>\n  <qresource prefix="/">\n%s\n  </qresource>\n</RCC>\n' % entries)


if __name__ == '__main__':
    main()
