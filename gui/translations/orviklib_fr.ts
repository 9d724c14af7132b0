<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t apply</source>
        <translation>&amp;Ne pas appliquer</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Voulez-vous appliquer les modifications ?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Voulez-vous appliquer les modifications à %1 ?</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>ColorDialog</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Web Colors #</source>
        <translation>Couleurs web #</translation>
    </message>
    <message>
        <source>Current color</source>
        <translation>Couleur actuelle</translation>
    </message>
    <message>
        <source>Previous color</source>
        <translation>Couleur précédente</translation>
    </message>
    <message>
        <source>Before the previous color</source>
        <translation>Avant-dernière couleur</translation>
    </message>
    <message>
        <source>Add to Custom Colors</source>
        <translation>Ajouter aux couleurs personnalisées</translation>
    </message>
    <message>
        <source>Custom colors</source>
        <translation>Couleurs personnalisées</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Choisir une couleur</translation>
    </message>
</context>
<context>
    <name>ColorDialogMenu</name>
    <message>
        <source>RGB</source>
        <translation>RVB</translation>
    </message>
    <message>
        <source>Lab</source>
        <translation>Lab</translation>
    </message>
    <message>
        <source>HSL</source>
        <translation>TSL</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation>CMJN</translation>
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
        <translation>pouces</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>pourcentage</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>picas</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>points</source>
        <translation>points</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a color of view background</source>
        <translation>Définir la couleur de fond de la vue</translation>
    </message>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Choisir les onglets ou une vue partagée</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Permuter les vues en mode partagé</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>ModernDarkShadow</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>ModernLightShadow</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>ModernMidShadow</source>
        <translation>Intermédiaire</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>There is no mask, the result will be empty.
Do you want to continue ?</source>
        <translation>Il n’y a pas de masque : le résultat sera vide.
Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Source image has no alpha channel</source>
        <translation>L’image source n’a pas de couche alpha</translation>
    </message>
    <message>
        <source>Source image has read-only alpha channel</source>
        <translation>La couche alpha de l’image source est en lecture seule</translation>
    </message>
    <message>
        <source>Source image load error</source>
        <translation>Impossible de charger l’image source</translation>
    </message>
</context>
</TS>
