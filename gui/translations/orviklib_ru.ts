<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>&amp;Не применять</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Применить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Применить изменения?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Применить изменения к %1?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Веб-цвета #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>Текущий цвет</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>Предыдущий цвет</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>Цвет перед предыдущим</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>Добавить в свои цвета</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>Свои цвета</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Выбор цвета</translation>
    </message>
</context>
<context>
    <name>ColorDialogMenu</name>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Lab</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>HSL</source>
        <translation>HSL</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation>CMYK</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>cm</source>
        <translation>см</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>дюймы</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>мм</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>проценты</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>пики</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>пиксели</translation>
    </message>
    <message>
        <source>points</source>
        <translation>пункты</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>Цвет фона просмотра</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Вкладки или разделённый просмотр</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Поменять виды местами</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>Светлая</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>Средняя</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>Маски нет, результат будет пустым.
Продолжить?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>У исходного изображения нет альфа-канала</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>Альфа-канал исходного изображения доступен только для чтения</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>Не удалось загрузить исходное изображение</translation>
    </message>
</context>
</TS>
