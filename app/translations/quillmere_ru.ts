<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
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
        <translation>Применить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Ошибка при сохранении данных изображения обратно в основное приложение</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Навигатор&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает всё изображение; перетащите рамку, чтобы сдвинуть вид.</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;История&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Шаги этого сеанса. Щёлкните шаг, чтобы вернуться к нему.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Переключить историю&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Переключает текущую историю и историю до последнего изменения.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Завершить группу&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Закрывает открытую группу шагов.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Новый документ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Создаёт новый документ из текущего шага.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Создать контрольную точку&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сохраняет текущий шаг как именованную контрольную точку, которая остаётся при удалении других шагов.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удалить шаги&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет выбранный шаг и все последующие.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Свернуть группу&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Оставляет только последний из ряда одинаковых шагов.</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Просмотр&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Изображение в состоянии текущего шага.</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Изображение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Размер, цветовая модель и разрядность изображения.</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>Создать новый документ</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>Создать контрольную точку</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>Удалить шаги</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>Свернуть группу</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Новый документ</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>Создать контрольную точку</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>Источник для архивной кисти</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;История изменений&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щёлкните шаг, чтобы вернуться к нему.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Правка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Команды для выделения и маски.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Рука&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Перетаскивайте, чтобы сдвинуть изображение.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Масштаб&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щелчок — увеличить, Alt+щелчок — уменьшить.</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Прямоугольное выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Перетащите, чтобы выделить прямоугольник.</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Эллиптическое выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Перетащите, чтобы выделить эллипс.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Произвольное выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Обведите область, которую нужно выделить.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Многоугольное выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щёлкайте углы; двойной щелчок замыкает.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Загрузить проект&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает сохранённый проект с маской и списками цветов.</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сохранить проект&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сохраняет работу, чтобы продолжить позже.</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Хромакей&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет однотонный фон, например зелёный экран.</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Уточнить края&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Улучшает край вырезки, например волосы.</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Свой фон&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает вырезку поверх выбранного изображения.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Как сделать...&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ссылки на короткие уроки и видео.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Быстрое выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Закрасьте объект, который нужно оставить; край найдётся сам.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Волшебная кисть&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Оставляет или убирает пиксели по цветам из списков.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Кисть размытия&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Смягчает край маски там, где вы рисуете.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ластик фона&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Делает закрашенную область прозрачной.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Кисть обесцвечивания&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Убирает цветную кайму от старого фона.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Архивная кисть&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Возвращает исходное изображение кистью.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Отметьте, что оставить и что убрать, и нажмите «Применить».</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Оставляемые цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Цвета объекта; волшебная кисть их оставляет.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пипетка оставляемых цветов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щёлкните изображение, чтобы добавить оставляемый цвет.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удалить цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет выбранный цвет из списка.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удаляемые цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Цвета фона; волшебная кисть их убирает.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пипетка удаляемых цветов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щёлкните изображение, чтобы добавить удаляемый цвет.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удалить цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет выбранный цвет из списка.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Загрузить цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Читает оба списка цветов из файла.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сохранить цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Записывает оба списка цветов в файл.</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Переход&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насколько мягко цвет переходит в другие.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Приоритет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Цвет с большим приоритетом важнее похожих.</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Режим просмотра маски&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выбирает, как показан результат.</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Прозрачный фон&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Вырезка на фоне шахматной доски.</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Цветной фон&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Вырезка на выбранном цвете.</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Полутоновая маска&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Белое остаётся, чёрное убирается, серое — частично.</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Найти невыделенные области&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Каждый частично оставленный пиксель показан одним серым.</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добро пожаловать&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Наведите указатель на элемент, чтобы прочитать здесь его описание. Отметьте, что оставить и что убрать, и нажмите «Применить».</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load Project</source>
        <translation>Загрузить проект</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Хромакей</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>Уточнить края</translation>
    </message>
    <message>
        <source>User's Background</source>
        <translation>Свой фон</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Обучение</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Быстрое выделение</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Волшебная кисть</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Кисть размытия</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>Кисть-ластик</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>Кисть обесцвечивания</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Кисть восстановления</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>Пипетка: оставить</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>Пипетка: убрать</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>Удалить цвет</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>Загрузить список цветов</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>Сохранить список цветов</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Переход</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Вес</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>Оставить цвета</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>Убрать цвета</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>Как это сделать?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>Сменить режим просмотра...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>Показать прозрачный фон</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>Показать цветной фон</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>Показать полутоновую маску</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>Показать трёхцветную маску</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>Инструмент «Рука»</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Инструмент «Масштаб»</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Открыть изображение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Загружает изображение из файла.</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сохранить изображение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Записывает результат в файл.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Печать&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Печатает результат.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Справка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает руководство пользователя.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;О программе&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает версию и лицензию.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Применить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Возвращает вырезку в изображение и закрывается.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Настройки&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Язык, вид, подсказки и горячие клавиши.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Отменить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Отменяет последний шаг.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Повторить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Повторяет отменённый шаг.</translation>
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
