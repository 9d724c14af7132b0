<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abrir imagen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Carga una imagen de un archivo.</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar imagen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escribe el resultado en un archivo.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imprimir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Imprime el resultado.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ayuda&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre la guía del usuario.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Acerca de&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra la versión y la licencia.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aplicar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Devuelve el recorte a la imagen y cierra.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferencias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Idioma, aspecto, ayudas y atajos.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Deshacer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Deshace el último paso.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rehacer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rehace el paso deshecho.</translation>
    </message>
</context>
</TS>
