<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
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
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добро пожаловать&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Наведите указатель на элемент, чтобы прочитать здесь его описание. Отметьте, что оставить и что убрать, и нажмите «Применить».</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Параметры инструмента</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Ошибка при открытии %1:
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Навигатор&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает всё изображение; перетащите рамку, чтобы сдвинуть вид.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>По размеру</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Увеличить масштаб</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Навигатор</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Уменьшить масштаб</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Масштаб</translation>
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
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Вычесть</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Допуск</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Жёсткость кисти</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Размер кисти</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>Размытие</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Вычислить</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>Убрать цвета</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>Оставить цвета</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>Точная настройка</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>Восстановление переднего плана</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Чувствительность</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Сила</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Режим Lab</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размер кисти&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Диаметр кисти в пикселях.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Жёсткость кисти&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насколько резок край кисти; меньшие значения дают более мягкий край.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;По умолчанию&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Возвращает параметрам инструмента значения по умолчанию.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Заменить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Каждый мазок начинает новое выделение.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добавить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Мазки добавляются к выделению.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Вычесть&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Мазки убирают области из выделения.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Допуск&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насколько выделение может распространяться на похожие цвета.</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размытие&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насколько сильно кисть смягчает край маски.</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Выборка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если включено, кисть стирает только цвета, близкие к цвету под указателем в начале мазка.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Вычислить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Кисть по спискам цветов определяет, какие пиксели оставить.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Очистить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Кисть убирает всё, что закрашивает.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Восстановить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Кисть оставляет всё, что закрашивает.</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сила&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насколько цвет восстановления заменяет фон в пикселях края.</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Точная настройка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Параметры обработки частично оставляемых пикселей.</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Восстановление переднего плана&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Восстанавливает цвет объекта в пикселях края, смешанных с фоном (только в режиме «Вычислить»).</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Чувствительность&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Смещает баланс между оставляемыми и удаляемыми пикселями.</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Оставить/убрать цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Диапазон между двумя значениями определяет, какие пиксели станут полупрозрачными.</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Режим Lab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сравнивает цвета в пространстве Lab, близком к восприятию глаза.</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Приоритет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Учитывает приоритет каждого цвета в списках.</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сила&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насколько сильно каждый мазок убирает цвет.</translation>
    </message>
    <message>
        <source>A</source>
        <comment>angle</comment>
        <translation>У</translation>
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
        <source>The project %1 could not be saved:
%2</source>
        <translation>Не удалось сохранить проект %1:
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Закрыть без сохранения</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>Окно должно закрыться, а его изменения не сохранены. Сначала сохранить их как проект
%1
?

Без ответа они будут сохранены там через %2 сек.</translation>
    </message>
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
        <source>User&apos;s Background</source>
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
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Навигатор&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает всё изображение; перетащите рамку, чтобы сдвинуть вид.</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>В списке может быть не больше 5 цветов</translation>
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
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Применить результат к изображению</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Загрузить изображение из файла</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Напечатать результат</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Сохранить результат в файл</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Выполнить</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Отменить результат</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Поделиться</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Выполнить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Вычисляет результат.</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Отмена&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Закрывает окно без применения результата.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пакетная обработка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Обрабатывает много файлов с одинаковыми параметрами.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Поделиться&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Отправляет результат в соцсеть или по почте.</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>Изменить:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Выделение</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Вырезка</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>Показывать выделение</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>Радиус</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Восстановление краёв</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Обесцвечивание</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Изменяемая область&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Укажите, что менять: &lt;strong&gt;Выделение&lt;/strong&gt; изменяет контур выделения, &lt;strong&gt;Вырезка&lt;/strong&gt; уточняет края вырезанного объекта.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Режим просмотра&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите, как показывать выделение или объект.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размер&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Наибольшая ширина мазка кисти (в пикселях).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Жёсткость&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Степень размытия внешнего края кисти.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Показывать выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если флажок установлен, выделение показывается всегда. Если снят — только во время правки, в остальное время оно скрыто.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Радиус&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ширина области вокруг выделения или вырезки, в которой уточняются края.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Порог&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Диапазон яркости или цвета пикселей, удаляемых при увеличении значения.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Переход&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Делает переход внутри заданной области более плавным.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сглаживание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Скругляет углы области и делает контур выделения или маски более гладким.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Растушёвка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Смягчает переход между выделением или объектом и фоном, создавая полупрозрачную область.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Контраст&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Делает края выделения или объекта чётче.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сдвиг&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Уменьшает или увеличивает выделение или объект в области перехода, меняя прозрачность полупрозрачных пикселей.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Восстановление краёв&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Заменяет цвета полупрозрачных пикселей на краях цветами соседних непрозрачных пикселей.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Обесцвечивание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Снижает (только для &lt;b&gt;Вырезки&lt;/b&gt;) насыщенность полупрозрачных пикселей по краям объекта.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сбросить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Все изменения в этом режиме отменяются, параметрам возвращаются значения по умолчанию.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>Жёсткость</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Порог</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Переход</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Растушёвка</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Сдвиг</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>Просмотр:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>Уточнить радиус</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>Восстановить край</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Уточнить радиус&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент позволяет точнее задать область уточнения краёв выделения или маски (синяя зона).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Восстановить край&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент восстанавливает исходное выделение или маску (красная зона).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ластик&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент стирает мазки — и синие, и красные.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translation>Оригинал</translation>
    </message>
    <message>
        <source>Direct</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>Тримап</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Маска</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>Инвертированная маска</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>На чёрном</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>На белом</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>На своём фоне</translation>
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
        <translation>Уточнить края</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Эллиптическое выделение</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Произвольное выделение</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Многоугольное выделение</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>Прямоугольное выделение</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>Завершить %1</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Однородный</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>Неоднородный</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Градиент</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>Убрать цвета</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>Оставить цвета</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Восстановление краёв</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Обесцвечивание</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Размытие</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Тремя образцами задайте удаляемые цвета. Щелчок по образцу включает пипетку для выбора цвета на изображении. Двойной щелчок открывает выбор цвета, правый щелчок очищает образец.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Фон&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите тип фона изображения: от него зависит способ удаления пикселей.&lt;br&gt;&lt;b&gt;Однородный&lt;/b&gt; — для однотонного фона, например синего или зелёного экрана.&lt;br&gt;&lt;b&gt;Неоднородный&lt;/b&gt; — для неровного фона.&lt;br&gt;&lt;b&gt;Градиент&lt;/b&gt; — для удаления градиентного фона.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Убрать/оставить цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Чем больше &lt;b&gt;Убрать цвета&lt;/b&gt;, тем больше оттенков заданного цвета удаляется.&lt;br&gt;Чем больше &lt;b&gt;Оставить цвета&lt;/b&gt;, тем больше оттенков остаётся на изображении.&lt;br&gt;Диапазон между значениями определяет, сколько пикселей станут полупрозрачными.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Восстановление краёв&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Заменяет цвета полупрозрачных пикселей на краях цветами соседних непрозрачных пикселей.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Обесцвечивание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Снижает насыщенность полупрозрачных пикселей по краям объекта.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размытие&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Размывает края объекта.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Режим просмотра&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите, как показывать выделение или объект в окне изображения.</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>Радиус размытия</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Радиус размытия&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ширина размываемой области края в пикселях.</translation>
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
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Стоп</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Применить изображение</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Кисть размытия</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>Уменьшить размер кисти</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>Увеличить размер кисти</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>Очистить вне выделения</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>Очистить выделение</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Команды</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Панель управления</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>Кисть обесцвечивания</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Снять выделение</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>Пипетка: убрать</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>Кисть-ластик</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Инструмент «Рука»</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Инвертировать выделение</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>Пипетка: оставить</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Волшебная кисть</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Ручной режим</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Следующий инструмент выделения</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>Выделение объекта</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Открыть проект</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>Другие инструменты</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Быстрое выделение</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Кисть восстановления</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>Переключить пипетку</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Инструмент «Масштаб»</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>Маскирование</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Оригинал</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>The page could not be opened. Copy its address into a web browser:

%1</source>
        <translation>Не удалось открыть страницу. Скопируйте её адрес в веб-браузер:

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Домашняя страница %1...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Выполнить</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;справка...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>О программе ORVIK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>Сайт ORVIK</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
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
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>По размеру окна</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Панель подсказок</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Начальный масштаб</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Масштаб интерфейса</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Тема интерфейса</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Закрепить панель управления</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Под окном изображения</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Под панелью параметров</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>Дважды щёлкните, чтобы изменить клавишу</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Видеокарта &lt;%1&gt; не поддерживает нужные возможности:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Слишком малый размер текстуры: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Недостаточно стадий смешивания: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Формат текстуры не поддерживается: %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>Видеокарта «%1» не поддерживает текстурирование линий.
Не все функции отображения программы будут работать</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> Текстурирование линий не поддерживается
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Не удаётся инициализировать аппаратное ускорение:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>3D-ускоритель не найден.
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

Либо не установлен подходящий драйвер видеокарты,
либо система загружена в безопасном режиме (с ограниченным набором служб и драйверов).
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

Отправьте файл журнала «ORVIK.log» по адресу %1.
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>Вычесть из выделения</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>Растушёвка</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>Заданные пропорции</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>Заданный размер</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>От центра</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>Добавить к выделению</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>Пересечь с выделением</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>Новое выделение</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>Стиль</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Сила, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сила&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насколько прозрачной каждый мазок делает закрашенную область.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сила&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Какую долю исходного изображения возвращает каждый мазок.</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Растушёвка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Смягчает край выделения на заданное число пикселей.</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сглаживание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сглаживает зубчатые края выделения.</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;От центра&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Фигура растёт от точки, где начато перетаскивание.</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Высота&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Высота фигуры в пикселях.</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ширина&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ширина фигуры в пикселях.</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Стиль&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Обычный: свободное перетаскивание. Заданные пропорции: сохраняет отношение ширины к высоте. Заданный размер: рисует указанный размер.</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Новое выделение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Новая область заменяет текущее выделение.</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добавить к выделению&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Новая область добавляется к текущему выделению.</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Вычесть из выделения&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Новая область вычитается из текущего выделения.</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пересечь с выделением&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выделенной остаётся только общая часть новой фигуры и текущего выделения.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Слой пуст</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>По умолчанию</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Типы изображений</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Выберите файл для открытия</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Отменено пользователем</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Неверный формат файла</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>Потеря данных</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>При записи в файл с расширением «%1» будет потеряно: %2.
Изменить формат на «%3»?</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Слои</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>Нерастровые слои</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>Смарт-объекты</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>Контуры</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Выделения</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Цветовое пространство</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Глубина цвета</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Сведения Orvik</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>Не удалось сохранить %1:</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>Не удалось открыть %1:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>Текущая работа не изменена.</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Набор Quillmere</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>Загрузить набор из</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>Сохранить текущий набор как</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Направляющие закреплены</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>Направляющие</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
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
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>Направляющие...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>Удалить направляющую</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>Закрепить направляющие</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Удалить все направляющие</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Направляющие&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает окно для установки направляющих по углу и положению.</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удалить направляющую&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет направляющую под указателем.</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Закрепить направляющие&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Запрещает перемещать и удалять направляющие.</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удалить все направляющие&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет все направляющие.</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ползунки цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Перетащите ползунок или введите значение, чтобы изменить составляющую цвета.</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Кривые</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>Яркость/Контраст</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>Вибрация/Насыщенность</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Цветовой тон/Насыщенность</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Цветовой баланс</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Инверсия</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Изогелия</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Постеризация</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Чёрно-белое</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>Фотофильтр</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>Карта градиента</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>Карта шумового градиента</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Выборочная коррекция цвета</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>3D LUT</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Экспозиция</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>Красные</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>Жёлтые</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>Зелёные</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>Голубые</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>Синие</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>Пурпурные</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Тонирование</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>Цветовой тон</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Цветовой тон</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>Яркость</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>Тонирование</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Голубой</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Пурпурный</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Относительно</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>Тени</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>Средние тона</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>Света</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Сохранять яркость</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>Плотность</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Сохранять яркость</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Скос</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Тиснение</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Вдавливание</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>Внутри</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Снаружи</translation>
    </message>
</context>
</TS>
