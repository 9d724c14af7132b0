<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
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
        <translation>Erro ao salvar os dados da imagem de volta no aplicativo host</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra a imagem inteira; arraste o quadro para mover a vista.</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Histórico de alterações&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique num passo para voltar a ele.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Editar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Comandos para a seleção e a máscara.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arraste para mover a imagem na vista.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique para ampliar, Alt+clique para reduzir.</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Seleção retangular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arraste para selecionar um retângulo.</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Seleção elíptica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arraste para selecionar uma elipse.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Seleção à mão livre&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desenhe à volta da área a selecionar.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Seleção poligonal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique nos vértices; duplo clique para fechar.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Carregar projeto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre um projeto guardado com a máscara e as listas de cores.</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar projeto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda o trabalho para continuar mais tarde.</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Chroma key&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove um fundo de cor uniforme, como um ecrã verde.</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refinar contornos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Melhora o contorno do recorte, como o cabelo.</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fundo personalizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra o recorte sobre uma imagem à sua escolha.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Como fazer...&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ligações para lições e vídeos curtos.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Seleção rápida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pinte sobre o objeto a manter; o contorno é encontrado sozinho.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel mágico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mantém ou remove píxeis pelas cores das listas.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de desfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza o contorno da máscara onde pinta.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borracha de fundo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Torna transparente a área pintada.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de dessaturação&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove as franjas de cor do fundo antigo.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de histórico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Volta a pintar a imagem original.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Marque o que manter e o que remover e prima Aplicar.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cores a manter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cores do objeto; o pincel mágico mantém-nas.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Conta-gotas de cores a manter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique na imagem para adicionar uma cor a manter.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove a cor escolhida da lista.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cores a remover&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cores do fundo; o pincel mágico remove-as.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Conta-gotas de cores a remover&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique na imagem para adicionar uma cor a remover.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove a cor escolhida da lista.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Carregar cores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lê as duas listas de cores de um ficheiro.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar cores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escreve as duas listas de cores num ficheiro.</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transição&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suavidade com que uma cor se mistura com as outras.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Prioridade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Uma cor com mais prioridade vence as semelhantes.</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vista da máscara&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolhe como o resultado é mostrado.</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fundo transparente&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O recorte sobre um xadrez.</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fundo de cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O recorte sobre uma cor à sua escolha.</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Máscara em meios-tons&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O branco fica, o preto sai, o cinzento fica em parte.</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Encontrar áreas não selecionadas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cada píxel mantido em parte aparece num só cinzento.</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bem-vindo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pouse o ponteiro num controlo para ler aqui o que faz. Marque o que manter e o que remover e prima Aplicar.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load Project</source>
        <translation>Carregar projeto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar projeto</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Chroma key</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>Refinar contornos</translation>
    </message>
    <message>
        <source>User's Background</source>
        <translation>Fundo personalizado</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Centro de aprendizagem</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Seleção rápida</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Pincel mágico</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pincel de desfoque</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>Pincel borracha</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>Pincel de dessaturação</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel de restauro</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Cor de fundo</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>Conta-gotas: manter</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>Conta-gotas: remover</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>Eliminar cor</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>Carregar lista de cores</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>Guardar lista de cores</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transição</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>Cores a manter</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>Cores a remover</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>Como fazer?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>Mudar a vista...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>Mostrar fundo transparente</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>Mostrar fundo de cor</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>Mostrar máscara em meios-tons</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>Mostrar máscara de três tons</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>Ferramenta Mão</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Ferramenta Zoom</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abrir imagem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Carrega uma imagem de um ficheiro.</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar imagem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escreve o resultado num ficheiro.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imprimir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Imprime o resultado.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajuda&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre o guia do utilizador.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sobre&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra a versão e a licença.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aplicar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Devolve o recorte à imagem e fecha.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferências&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Idioma, aspeto, dicas e atalhos.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Anula o último passo.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refazer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Refaz o passo anulado.</translation>
    </message>
</context>
</TS>
