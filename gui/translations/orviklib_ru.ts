<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorDialogMenu</name>
    <message>
        <source>RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation type="unfinished"></translation>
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
