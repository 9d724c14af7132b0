<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>&amp;Não aplicar</translation>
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
        <translation>Deseja aplicar as alterações?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Deseja aplicar as alterações a %1?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Cores da Web #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>Cor atual</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>Cor anterior</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>Penúltima cor</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>Adicionar às cores personalizadas</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>Cores personalizadas</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Selecionar cor</translation>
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
        <translation>Tons de cinza</translation>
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
        <translation>polegadas</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>porcentagem</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>paicas</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>points</source>
        <translation>pontos</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>Definir a cor de fundo da exibição</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Escolher abas ou exibição dividida</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Trocar as exibições no modo dividido</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>Escuro</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>Intermediário</translation>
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
        <translation>Aviso</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>Não há máscara, o resultado ficará vazio.
Deseja continuar?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>A imagem de origem não tem canal alfa</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>O canal alfa da imagem de origem é somente leitura</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>Não foi possível carregar a imagem de origem</translation>
    </message>
</context>
</TS>
