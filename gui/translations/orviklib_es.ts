<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>&amp;No aplicar</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>¿Desea aplicar los cambios?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>¿Desea aplicar los cambios a %1?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Colores web #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>Color actual</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>Color anterior</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>Penúltimo color</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>Añadir a colores personalizados</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>Colores personalizados</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Seleccionar color</translation>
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
        <translation>Escala de grises</translation>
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
        <translation>cm</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>pulgadas</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>porcentaje</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>picas</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>píxeles</translation>
    </message>
    <message>
        <source>points</source>
        <translation>puntos</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>Definir el color de fondo de la vista</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Elegir pestañas o vista dividida</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Intercambiar las vistas en modo dividido</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>Intermedio</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>No hay máscara, el resultado estará vacío.
¿Desea continuar?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>La imagen de origen no tiene canal alfa</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>El canal alfa de la imagen de origen es de solo lectura</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>No se pudo cargar la imagen de origen</translation>
    </message>
</context>
</TS>
