<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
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
        <translation>Erro ao salvar os dados da imagem de volta no aplicativo host</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bem-vindo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pouse o ponteiro num controlo para ler aqui o que faz. Marque o que manter e o que remover e prima Aplicar.</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Configurações da ferramenta</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Erro ao abrir %1:
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra a imagem inteira; arraste o quadro para mover a vista.</translation>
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
        <translation>Reduzir escala</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Histórico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Os passos desta sessão. Clique num passo para voltar a ele.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Alternar histórico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Alterna entre o histórico atual e o anterior à última alteração.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Terminar grupo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fecha o grupo de passos aberto.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Novo documento&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cria um novo documento a partir do passo atual.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Criar ponto de controlo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda o passo atual como ponto de controlo com nome, que fica quando outros passos são removidos.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar passos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove o passo escolhido e todos os seguintes.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recolher grupo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mantém apenas o último de uma série de passos iguais.</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pré-visualização&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A imagem tal como está no passo atual.</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imagem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tamanho, modelo de cor e profundidade da imagem.</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>Criar novo documento</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>Criar ponto de controlo</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>Eliminar passos</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>Recolher grupo</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Novo documento</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>Criar ponto de controlo</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>Origem do pincel de histórico</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Recolher</translation>
    </message>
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
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrair</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerância</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Dureza do pincel</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Tamanho do pincel</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>Valores padrão</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>Desfoque</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>Cores a remover</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>Cores a manter</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>Ajuste fino</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>Recuperação do primeiro plano</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensibilidade</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Intensidade</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamanho do pincel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O diâmetro do pincel em pixels.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza do pincel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A nitidez da borda do pincel; valores menores dão uma borda mais suave.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valores padrão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restaura os valores padrão das configurações da ferramenta.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Substituir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cada traço inicia uma nova seleção.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Adicionar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Os traços são adicionados à seleção.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtrair&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Os traços removem áreas da seleção.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerância&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto a seleção pode se estender a cores semelhantes.</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O quanto o pincel suaviza a borda da máscara.</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Amostragem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ativada, o pincel apaga só as cores próximas da que está sob o ponteiro no início do traço.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Calcular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O pincel calcula pelas listas de cores quais pixels manter.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Limpar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O pincel remove tudo o que pinta.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restaurar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O pincel mantém tudo o que pinta.</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O quanto a cor de recuperação substitui o fundo nos pixels da borda.</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajuste fino&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Configurações que definem como tratar os pixels mantidos em parte.</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recuperação do primeiro plano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restaura a cor do objeto nos pixels da borda misturados ao fundo (somente no modo Calcular).</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sensibilidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desloca o equilíbrio entre pixels mantidos e removidos.</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cores a manter/remover&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O intervalo entre os dois valores define quais pixels ficam semitransparentes.</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Usar Lab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Compara as cores no espaço de cor Lab, mais próximo da percepção do olho.</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Usar prioridades&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Leva em conta a prioridade de cada cor das listas.</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O quanto cada traço remove a cor.</translation>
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
        <source>The project %1 could not be saved:
%2</source>
        <translation>Não foi possível guardar o projeto %1:
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Fechar sem guardar</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>A janela tem de fechar e as suas alterações não foram guardadas. Guardá-las primeiro como o projeto
%1
?

Sem resposta, serão guardadas aí dentro de %2 segundos.</translation>
    </message>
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
        <source>User&apos;s Background</source>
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
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra a imagem inteira; arraste o quadro para mover a vista.</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>Uma lista comporta no máximo 5 cores</translation>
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
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Sobre o programa</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar o resultado à imagem</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Carregar imagem de arquivo</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir a imagem resultante</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salvar a imagem resultante em arquivo</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Cancelar o resultado</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartilhar</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Executar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Calcula o resultado.</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cancelar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fecha sem aplicar o resultado.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Processamento em lote&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Processa muitos arquivos com as mesmas configurações.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Compartilhar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Envia o resultado para uma rede social ou por e-mail.</translation>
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
        <translation>Seleção</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Recorte</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>Mostrar seleção</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>Raio</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Recuperação de bordas</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Dessaturação</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Redefinir</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Área a ajustar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Indique o tipo de área a alterar: &lt;strong&gt;Seleção&lt;/strong&gt; muda o contorno da seleção e &lt;strong&gt;Recorte&lt;/strong&gt; ajusta as bordas do objeto extraído.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo de exibição&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha como a seleção ou o objeto é exibido.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamanho&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A largura máxima de um traço do pincel (em pixels).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O grau de desfoque da borda externa do pincel.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mostrar seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a caixa marcada, a seleção é sempre exibida. Desmarcada, só aparece durante a edição e fica oculta no restante do tempo.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Raio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A largura da área em torno da seleção ou do recorte onde as bordas são refinadas.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Limiar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;A faixa de brilho ou cor dos pixels excluídos ao aumentar o valor.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transição&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Suaviza a transição dentro da área indicada.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Suavização&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arredonda os cantos da área e suaviza o contorno da seleção ou da máscara.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Difusão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza a transição entre a seleção ou o objeto e o fundo, criando uma área semitransparente.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contraste&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumenta a nitidez das bordas da seleção ou do objeto.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Deslocamento&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reduz ou amplia a seleção ou o objeto na área de transição, alterando a opacidade dos pixels semitransparentes.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recuperação de bordas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Substitui as cores dos pixels semitransparentes da borda pelas dos pixels opacos vizinhos.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dessaturação&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reduz (somente em &lt;b&gt;Recorte&lt;/b&gt;) a saturação dos pixels semitransparentes nas bordas do objeto.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Redefinir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Todas as alterações feitas neste modo são canceladas e os parâmetros voltam aos valores padrão.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Limiar</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transição</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavização</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Difusão</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Deslocamento</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>Exibição:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>Refinar raio</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>Restaurar borda</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refinar raio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta permite definir com mais precisão a área de refinamento de bordas da seleção ou máscara (zona azul).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restaurar borda&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta restaura a seleção ou máscara original (zona vermelha).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borracha&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta apaga os traços, tanto azuis quanto vermelhos.</translation>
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
        <translation>Tons de cinza</translation>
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
        <translation>Sobre preto</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>Sobre branco</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>Sobre fundo personalizado</translation>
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
    <message>
        <source>Refine</source>
        <translation>Refinar contornos</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Seleção elíptica</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Seleção à mão livre</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Seleção poligonal</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>Seleção retangular</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>Encerrar %1</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>Cores</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fundo</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Uniforme</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>Não uniforme</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradiente</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>Cores a remover</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>Cores a manter</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Recuperação de bordas</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Dessaturação</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Desfoque</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com as três amostras, defina as cores a excluir. Clique numa amostra para ativar o conta-gotas e colher uma cor da imagem. Clique duas vezes para abrir a seleção de cor; o clique direito a limpa.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fundo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha o tipo de fundo da imagem; conforme a opção, o programa remove os pixels de outra forma.&lt;br&gt;&lt;b&gt;Uniforme&lt;/b&gt; serve para fundos de uma só cor, como tela azul ou verde.&lt;br&gt;&lt;b&gt;Não uniforme&lt;/b&gt;, para fundos irregulares.&lt;br&gt;&lt;b&gt;Gradiente&lt;/b&gt; remove fundos em gradiente.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cores a remover/manter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quanto maior &lt;b&gt;Cores a remover&lt;/b&gt;, mais tons da cor indicada são removidos.&lt;br&gt;Quanto maior &lt;b&gt;Cores a manter&lt;/b&gt;, mais tons permanecem na imagem.&lt;br&gt;O intervalo entre os dois define quantos pixels ficam semitransparentes.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Recuperação de bordas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Substitui as cores dos pixels semitransparentes da borda pelas dos pixels opacos vizinhos.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dessaturação&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reduz a saturação dos pixels semitransparentes nas bordas do objeto.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desfoca as bordas do objeto.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo de exibição&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha como a seleção ou o objeto é exibido na janela de imagem.</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>Raio do desfoque</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Raio do desfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A largura da área da borda desfocada, em pixels.</translation>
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
        <translation>Parar</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Aplicar imagem</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pincel de desfoque</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>Diminuir tamanho do pincel</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>Aumentar tamanho do pincel</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>Limpar fora da seleção</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>Limpar seleção</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Painel de controle</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>Pincel de dessaturação</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Desmarcar</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>Conta-gotas: remover</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>Pincel borracha</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Ferramenta Mão</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverter seleção</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>Conta-gotas: manter</translation>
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
        <translation>Próxima ferramenta de seleção</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>Seleção de objeto</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir projeto</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>Outras ferramentas</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Seleção rápida</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pincel de restauro</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salvar projeto</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>Alternar conta-gotas</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Ferramenta Zoom</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Depois</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>Mascaramento</translation>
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
        <translation>Não foi possível abrir a página. Copie o endereço para um navegador web:

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Página inicial do %1...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Executar</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Salvar...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;ajuda...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>Sobre o ORVIK</translation>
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
        <translation>Site da ORVIK</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferências...</translation>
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
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar à exibição</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Painel de dicas</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Teclas de atalho</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Escala inicial</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Escala da interface</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema da interface</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear o painel de controle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Abaixo da janela de imagem</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Abaixo do painel de configurações</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>Clique duas vezes para alterar um atalho</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>A placa de vídeo &lt;%1&gt; não oferece os recursos necessários:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamanho de textura pequeno demais: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Estágios de mesclagem insuficientes: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato de textura não suportado: %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>Sua placa de vídeo “%1” não oferece mapeamento de textura em linhas.
Nem todos os recursos de visualização deste programa funcionarão</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> Mapeamento de textura em linhas não suportado
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Não é possível inicializar a aceleração de hardware:
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Nenhum acelerador gráfico 3D foi encontrado.
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

O driver adequado da placa de vídeo não está instalado,
ou o sistema foi iniciado no modo de segurança (serviços e drivers limitados).
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

Envie o arquivo de log “ORVIK.log” para %1.
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>Suavização</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>Subtrair da seleção</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>Difusão</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>Proporção fixa</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>Tamanho fixo</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>A partir do centro</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>Adicionar à seleção</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>Interseção com a seleção</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>Nova seleção</translation>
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
        <translation>Largura</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensidade, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O quanto cada traço torna transparente a área pintada.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O quanto da imagem original cada traço recupera.</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Difusão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza a borda da seleção pelo número de pixels indicado.</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Suavização&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza as bordas serrilhadas da seleção.</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;A partir do centro&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A forma cresce a partir do ponto onde você começa a arrastar.</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Altura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A altura da forma em pixels.</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Largura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A largura da forma em pixels.</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Estilo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Normal: arraste livre. Proporção fixa: mantém a relação entre largura e altura. Tamanho fixo: desenha o tamanho indicado.</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nova seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A nova área substitui a seleção atual.</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Adicionar à seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A nova área é adicionada à seleção atual.</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Subtrair da seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A nova área é removida da seleção atual.</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Interseção com a seleção&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Só a área comum à nova forma e à seleção atual permanece selecionada.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>A camada está vazia</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Padrões</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Tipos de imagem</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Selecione o arquivo a abrir</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado pelo usuário</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Formato de arquivo inválido</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>Perda de dados</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>Ao gravar um arquivo com a extensão “%1” será perdido: %2.
Mudar o formato para “%3”?</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparência</translation>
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
        <translation>Camadas</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>Camadas não rasterizadas</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>Objetos inteligentes</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>Demarcadores</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Seleções</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Espaço de cor</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profundidade de bits</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Informações da Orvik</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>Não foi possível guardar %1:</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>Não foi possível abrir %1:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>O trabalho atual não foi alterado.</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Predefinição do Quillmere</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>Carregar predefinição de</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>Salvar a predefinição atual como</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>As guias estão bloqueadas</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>Guias</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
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
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Alterar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>Guias...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>Excluir guia</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>Bloquear guias</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Limpar guias</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre a caixa de diálogo para posicionar guias por ângulo e posição.</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Excluir guia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove a guia sob o ponteiro.</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bloquear guias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Impede que as guias sejam movidas ou excluídas.</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Limpar guias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remove todas as guias.</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Controles de cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arraste um controle ou digite um valor para alterar um componente da cor.</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>Níveis</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curvas</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>Brilho/Contraste</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>Vibratilidade/Saturação</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Matiz/Saturação</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Equilíbrio de cores</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverter</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Limiar</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterizar</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Preto e branco</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>Filtro de fotos</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>Mapa de gradiente</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>Mapa de gradiente de ruído</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Cor seletiva</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>LUT 3D</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposição</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>Vermelhos</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>Amarelos</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>Verdes</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>Cianos</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>Azuis</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>Magentas</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Colorir</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>Luminosidade</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>Luminosidade</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>Colorir</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>Cores</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Ciano</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>Amarelo</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Preto</translation>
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
        <translation>Meios-tons</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>Realces</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Preservar luminosidade</translation>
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
        <translation>Cor</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>Densidade</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Preservar luminosidade</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Chanfro</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Relevo</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Baixo-relevo</translation>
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
        <translation>Fora</translation>
    </message>
</context>
</TS>
