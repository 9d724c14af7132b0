<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bienvenido&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sitúe el puntero sobre un control para leer aquí qué hace. Marque lo que se conserva y lo que se quita, y pulse Aplicar.</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Ajustes de la herramienta</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Error al abrir %1:
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra toda la imagen; arrastre el marco para mover la vista.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Aumentar escala</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Reducir escala</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Escala</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Historial&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Los pasos de esta sesión. Haga clic en uno para volver a él.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cambiar historial&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Alterna entre el historial actual y el anterior al último cambio.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Terminar grupo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cierra el grupo de pasos abierto.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Documento nuevo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Crea un documento nuevo a partir del paso actual.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Crear punto de control&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda el paso actual como un punto de control con nombre que permanece al quitar otros pasos.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar pasos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quita el paso elegido y todos los posteriores.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contraer grupo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Conserva solo el último de una serie de pasos iguales.</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vista previa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La imagen tal como está en el paso actual.</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imagen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tamaño, modelo de color y profundidad de la imagen.</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>Crear documento nuevo</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>Crear punto de control</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>Eliminar pasos</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>Contraer grupo</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Documento nuevo</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>Crear punto de control</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>Origen del pincel de historia</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Contraer</translation>
    </message>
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
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Restar</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerancia</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Dureza del pincel</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Tamaño del pincel</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>Valores predeterminados</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>Desenfoque</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Limpiar</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>Colores a eliminar</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>Colores a conservar</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>Ajuste fino</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>Recuperación del primer plano</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensibilidad</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Usar Lab</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>Usar prioridades</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamaño del pincel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El diámetro del pincel en píxeles.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza del pincel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nitidez del borde del pincel; los valores bajos dan un borde más suave.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valores predeterminados&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Devuelve los ajustes de la herramienta a sus valores predeterminados.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Reemplazar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cada trazo inicia una selección nueva.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Añadir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Los trazos se añaden a la selección.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Los trazos quitan zonas de la selección.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerancia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cuánto puede extenderse la selección a colores parecidos.</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desenfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cuánto suaviza el pincel el borde de la máscara.</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Muestreo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Si está activado, el pincel solo borra los colores parecidos al que hay bajo el puntero al empezar el trazo.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Calcular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El pincel calcula a partir de las listas de colores qué píxeles conservar.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Limpiar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El pincel elimina todo lo que pinta.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restaurar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El pincel conserva todo lo que pinta.</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cuánto sustituye el color de recuperación al fondo en los píxeles del borde.</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajuste fino&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ajustes que deciden cómo se tratan los píxeles conservados en parte.</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recuperación del primer plano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restaura el color del objeto en los píxeles del borde mezclados con el fondo (solo en el modo Calcular).</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sensibilidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desplaza el equilibrio entre los píxeles conservados y los eliminados.</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colores a conservar/eliminar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El intervalo entre ambos valores decide qué píxeles quedan semitransparentes.</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Usar Lab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Compara los colores en el espacio de color Lab, más próximo a la percepción del ojo.</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Usar prioridades&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tiene en cuenta la prioridad de cada color de las listas.</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cuánto color quita cada trazo.</translation>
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
        <source>The project %1 could not be saved:
%2</source>
        <translation>No se pudo guardar el proyecto %1:
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Cerrar sin guardar</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>La ventana tiene que cerrarse y sus cambios no se han guardado. ¿Guardarlos antes como el proyecto
%1
?

Sin respuesta, se guardarán allí en %2 segundos.</translation>
    </message>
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
        <source>User&apos;s Background</source>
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
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra toda la imagen; arrastre el marco para mover la vista.</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>Una lista admite como máximo 5 colores</translation>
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
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Acerca del programa</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar el resultado a la imagen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Cargar imagen desde archivo</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir la imagen resultante</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Guardar la imagen resultante en un archivo</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Cancelar el resultado</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Procesamiento por lotes</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ejecutar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Calcula el resultado.</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cancelar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cierra sin aplicar el resultado.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Procesamiento por lotes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Procesa muchos archivos con los mismos ajustes.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Compartir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Envía el resultado a una red social o por correo electrónico.</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>Ajustar:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Selección</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Recorte</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>Mostrar selección</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Recuperación de bordes</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Desaturación</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zona que ajustar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Indique el tipo de zona que desea cambiar: &lt;strong&gt;Selección&lt;/strong&gt; modifica el contorno de la selección y &lt;strong&gt;Recorte&lt;/strong&gt; retoca los bordes del objeto extraído.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo de vista&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija cómo se muestra la selección o el objeto.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamaño&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El ancho máximo de un trazo del pincel (en píxeles).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El grado de desenfoque del borde exterior del pincel.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mostrar selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casilla activada, la selección se muestra siempre. Desactivada, solo se muestra al editar y permanece oculta el resto del tiempo.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El ancho de la zona alrededor de la selección o del recorte donde se perfeccionan los bordes.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Umbral&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;El intervalo de brillo o color de los píxeles que se eliminan al aumentar el valor.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transición&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Suaviza la transición dentro de la zona indicada.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Suavizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Redondea las esquinas de la zona y suaviza el contorno de la selección o de la máscara.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Calado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza la transición entre la selección o el objeto y el fondo creando una zona semitransparente.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contraste&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumenta la nitidez de los bordes de la selección o del objeto.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desplazamiento&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reduce o amplía la selección o el objeto en la zona de transición cambiando la opacidad de los píxeles semitransparentes.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recuperación de bordes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sustituye los colores de los píxeles semitransparentes del borde por los de los píxeles opacos vecinos.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturación&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reduce (solo en &lt;b&gt;Recorte&lt;/b&gt;) la saturación de los píxeles semitransparentes de los bordes del objeto.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restablecer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Se cancelan todos los cambios de este modo y los parámetros vuelven a sus valores predeterminados.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Umbral</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transición</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Calado</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Desplazamiento</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>Vista:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>Perfeccionar radio</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>Restaurar borde</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Perfeccionar radio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta permite definir con más precisión la zona de perfeccionamiento de bordes de la selección o máscara (zona azul).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restaurar borde&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta restaura la selección o máscara original (zona roja).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borrador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta borra los trazos, tanto azules como rojos.</translation>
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
        <translation>Escala de grises</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Máscara</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>Máscara invertida</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>Sobre negro</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>Sobre blanco</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>Sobre fondo personalizado</translation>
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
    <message>
        <source>Refine</source>
        <translation>Refinar bordes</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Selección elíptica</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Selección a mano alzada</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Selección poligonal</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>Selección rectangular</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>Terminar %1</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>Colores</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Uniforme</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>No uniforme</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Degradado</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>Colores a eliminar</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>Colores a conservar</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Recuperación de bordes</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Desaturación</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Desenfoque</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con las tres muestras, indique los colores que deben eliminarse. Haga clic en una muestra para activar el cuentagotas y tomar un color de la imagen. Haga doble clic para abrir el selector de color; con el botón derecho se vacía.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fondo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija el tipo de fondo de la imagen; según la opción, el programa elimina los píxeles de otra forma.&lt;br&gt;&lt;b&gt;Uniforme&lt;/b&gt; sirve para fondos de un solo color, como pantallas azules o verdes.&lt;br&gt;&lt;b&gt;No uniforme&lt;/b&gt;, para fondos irregulares.&lt;br&gt;&lt;b&gt;Degradado&lt;/b&gt; elimina fondos con degradado.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colores a eliminar/conservar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cuanto mayor es &lt;b&gt;Colores a eliminar&lt;/b&gt;, más tonos del color indicado se eliminan.&lt;br&gt;Cuanto mayor es &lt;b&gt;Colores a conservar&lt;/b&gt;, más tonos permanecen en la imagen.&lt;br&gt;El intervalo entre ambos determina cuántos píxeles quedan semitransparentes.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recuperación de bordes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sustituye los colores de los píxeles semitransparentes del borde por los de los píxeles opacos vecinos.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturación&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reduce la saturación de los píxeles semitransparentes de los bordes del objeto.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desenfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desenfoca los bordes del objeto.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo de vista&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija cómo se muestra la selección o el objeto en la ventana de imagen.</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>Radio de desenfoque</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radio de desenfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El ancho de la zona del borde que se desenfoca, en píxeles.</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Aplicar imagen</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pincel de desenfoque</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>Reducir tamaño del pincel</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>Aumentar tamaño del pincel</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>Borrar fuera de la selección</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>Borrar la selección</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panel de control</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>Pincel de desaturación</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleccionar</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>Cuentagotas: eliminar</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>Pincel borrador</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Herramienta Mano</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>Cuentagotas: conservar</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Pincel mágico</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Modo manual</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Siguiente herramienta de selección</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>Selección de objeto</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir proyecto</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>Otras herramientas</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Selección rápida</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel de restauración</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar proyecto</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>Cambiar cuentagotas</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Herramienta Zoom</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>Enmascarado</translation>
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
        <translation>No se pudo abrir la página. Copie su dirección en un navegador web:

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Página de inicio de %1...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ejecutar</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;ayuda...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>Acerca de ORVIK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>Sitio web de ORVIK</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferencias...</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar a la vista</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panel de sugerencias</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Teclas de acceso rápido</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Escala inicial</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Escala de la interfaz</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema de la interfaz</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear el panel de control</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Bajo la ventana de imagen</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Bajo el panel de ajustes</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>Haga doble clic para cambiar un atajo</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La tarjeta gráfica &lt;%1&gt; no admite las funciones necesarias:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamaño de textura demasiado pequeño: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Etapas de mezcla insuficientes: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato de textura no admitido: %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>Su tarjeta gráfica «%1» no admite la aplicación de texturas a líneas.
No todas las funciones de visualización de este programa funcionarán</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> No se admite la aplicación de texturas a líneas
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>No se puede inicializar la aceleración por hardware:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No se ha encontrado ningún acelerador gráfico 3D.
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

O bien no está instalado el controlador adecuado de la tarjeta gráfica,
o bien el sistema se inició en modo seguro (servicios y controladores limitados).
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

Envíe el archivo de registro «ORVIK.log» a %1.
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>Restar de la selección</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>Calado</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>Proporción fija</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>Tamaño fijo</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>Desde el centro</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>Añadir a la selección</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>Intersecar con la selección</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>Nueva selección</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>Estilo</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensidad, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cuánto vuelve transparente cada trazo la zona pintada.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cuánto de la imagen original recupera cada trazo.</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Calado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza el borde de la selección en el número de píxeles indicado.</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Suavizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza los bordes dentados de la selección.</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desde el centro&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La forma crece desde el punto donde empieza a arrastrar.</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Alto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El alto de la forma en píxeles.</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ancho&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El ancho de la forma en píxeles.</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Estilo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Normal: arrastre libre. Proporción fija: mantiene la relación entre ancho y alto. Tamaño fijo: traza el tamaño indicado.</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nueva selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La zona nueva sustituye a la selección actual.</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Añadir a la selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La zona nueva se añade a la selección actual.</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restar de la selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La zona nueva se quita de la selección actual.</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intersecar con la selección&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Solo queda seleccionada la zona común a la forma nueva y a la selección actual.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>La capa está vacía</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Predeterminados</translation>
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
        <translation>Tipos de imagen</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Seleccione el archivo que desea abrir</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado por el usuario</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato de archivo no válido</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>Pérdida de datos</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>Al escribir en un archivo con la extensión «%1» se perderá: %2.
¿Cambiar el formato a «%3»?</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Capas</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>Capas no rasterizadas</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>Objetos inteligentes</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>Trazados</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Selecciones</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Espacio de color</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profundidad de bits</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Información de Orvik</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>No se pudo guardar %1:</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>No se pudo abrir %1:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>El trabajo actual no se ha modificado.</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Ajuste preestablecido de Quillmere</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>Cargar ajuste preestablecido desde</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>Guardar el ajuste actual como</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Las guías están bloqueadas</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>Guías</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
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
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Cambiar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>Guías...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>Eliminar guía</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>Bloquear guías</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Borrar guías</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guías&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre el cuadro de diálogo para colocar guías por ángulo y posición.</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar guía&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina la guía que hay bajo el puntero.</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bloquear guías&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Impide mover o eliminar las guías.</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borrar guías&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina todas las guías.</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Controles de color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrastre un control o escriba un valor para cambiar un componente del color.</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>Niveles</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curvas</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>Brillo/Contraste</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>Intensidad/Saturación</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Tono/Saturación</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Equilibrio de color</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invertir</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Umbral</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterizar</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Blanco y negro</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>Filtro de fotografía</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>Mapa de degradado</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>Mapa de degradado de ruido</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Corrección selectiva</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>LUT 3D</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposición</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>Rojos</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>Amarillos</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>Verdes</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>Cianes</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>Azules</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>Magentas</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Colorear</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>Luminosidad</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>Luminosidad</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>Colorear</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>Colores</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cian</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Relativo</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>Sombras</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>Medios tonos</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>Iluminaciones</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Conservar luminosidad</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>Densidad</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Conservar luminosidad</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Bisel</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Bajorrelieve</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>Dentro</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Fuera</translation>
    </message>
</context>
</TS>
