<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error al devolver los datos de imagen a la aplicación anfitriona</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra toda la imagen; arrastre el marco para mover la vista.</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Historial de cambios&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic en un paso para volver a él.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Editar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Órdenes para la selección y la máscara.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrastre para mover la imagen en la vista.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic para ampliar, Alt+clic para reducir.</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección rectangular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrastre para seleccionar un rectángulo.</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección elíptica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrastre para seleccionar una elipse.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección a mano alzada&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dibuje el contorno de la zona a seleccionar.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección poligonal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic en los vértices; doble clic para cerrar.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cargar proyecto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre un proyecto guardado con su máscara y sus listas de colores.</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar proyecto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda el trabajo para continuar más tarde.</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Croma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina un fondo de color uniforme, como una pantalla verde.</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refinar bordes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mejora el borde del recorte, como el pelo.</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fondo personalizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra el recorte sobre una imagen de su elección.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cómo...&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Enlaces a lecciones y vídeos breves.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Selección rápida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pinte sobre el objeto que desea conservar; el borde se detecta solo.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel mágico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Conserva o quita píxeles según los colores de las listas.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de desenfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza el borde de la máscara donde pinta.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borrador de fondo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Hace transparente la zona pintada.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de desaturación&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quita los halos de color del fondo anterior.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de historia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Vuelve a pintar la imagen original.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Marque lo que se conserva y lo que se quita, y pulse Aplicar.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colores a conservar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colores del objeto; el pincel mágico los conserva.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cuentagotas de colores a conservar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic en la imagen para añadir un color a conservar.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quita el color elegido de la lista.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colores a quitar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Colores del fondo; el pincel mágico los quita.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cuentagotas de colores a quitar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic en la imagen para añadir un color a quitar.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quita el color elegido de la lista.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cargar colores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lee las dos listas de colores de un archivo.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar colores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escribe las dos listas de colores en un archivo.</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transición&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suavidad con que un color se mezcla con los demás.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Prioridad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Un color con más prioridad gana a los parecidos.</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vista de máscara&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elige cómo se muestra el resultado.</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fondo transparente&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El recorte sobre un tablero de ajedrez.</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fondo de color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El recorte sobre un color de su elección.</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Máscara en escala de grises&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El blanco se conserva, el negro se quita, el gris en parte.</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Buscar zonas sin seleccionar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cada píxel conservado en parte se ve en un mismo gris.</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bienvenido&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sitúe el puntero sobre un control para leer aquí qué hace. Marque lo que se conserva y lo que se quita, y pulse Aplicar.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load Project</source>
        <translation>Cargar proyecto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar proyecto</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Croma</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>Refinar bordes</translation>
    </message>
    <message>
        <source>User's Background</source>
        <translation>Fondo personalizado</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Centro de aprendizaje</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selección rápida</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Pincel mágico</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pincel de desenfoque</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>Pincel borrador</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>Pincel de desaturación</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel de restauración</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Color de fondo</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>Cuentagotas: conservar</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>Cuentagotas: quitar</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>Eliminar color</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>Cargar lista de colores</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>Guardar lista de colores</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transición</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>Colores a conservar</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>Colores a quitar</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>¿Cómo se hace?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>Cambiar la vista...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>Mostrar fondo transparente</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>Mostrar fondo de color</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>Mostrar máscara en escala de grises</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>Mostrar máscara de tres tonos</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>Herramienta Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Herramienta Zoom</translation>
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
