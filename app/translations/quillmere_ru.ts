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
</context>
</TS>
