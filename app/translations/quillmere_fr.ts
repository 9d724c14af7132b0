<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Erreur lors du renvoi des données d’image à l’application hôte</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigateur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche toute l'image ; faites glisser le cadre pour déplacer la vue.</translation>
    </message>
</context>
<context>
    <name>HistoryComponent</name>
    <message>
        <source>HistoryComponent_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Historique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Les étapes de cette session. Cliquez sur une étape pour y revenir.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnFlipState_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Changer d’historique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bascule entre l’historique actuel et celui d’avant la dernière modification.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnEndGroup_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Terminer le groupe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ferme le groupe d’étapes ouvert.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnNewDoc_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nouveau document&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Crée un nouveau document à partir de l’étape actuelle.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCheckpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Créer un point de contrôle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Conserve l’étape actuelle comme point de contrôle nommé, qui reste quand d’autres étapes sont supprimées.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Supprimer les étapes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime l’étape choisie et toutes les suivantes.</translation>
    </message>
    <message>
        <source>HistoryComponent_btnCollapse_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Regrouper&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ne garde que la dernière d’une suite d’étapes semblables.</translation>
    </message>
    <message>
        <source>HistoryComponent_Thumbnail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aperçu&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’image telle qu’elle est à l’étape actuelle.</translation>
    </message>
    <message>
        <source>HistoryComponent_InfoLabel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Taille, modèle de couleur et profondeur de l’image.</translation>
    </message>
    <message>
        <source>Create New Document</source>
        <translation>Créer un nouveau document</translation>
    </message>
    <message>
        <source>Create Checkpoint</source>
        <translation>Créer un point de contrôle</translation>
    </message>
    <message>
        <source>Delete states</source>
        <translation>Supprimer les étapes</translation>
    </message>
    <message>
        <source>Collapse Group</source>
        <translation>Regrouper</translation>
    </message>
    <message>
        <source>New Document</source>
        <translation>Nouveau document</translation>
    </message>
    <message>
        <source>Create Snapshot</source>
        <translation>Créer un point de contrôle</translation>
    </message>
    <message>
        <source>Source for HistoryBrush</source>
        <translation>Source du pinceau d’historique</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Regrouper</translation>
    </message>
    <message>
        <source>HistoryComponent_Tree_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Historique des modifications&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur une étape pour y revenir.</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>SMART_COMMAND_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Édition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Commandes pour la sélection et le masque.</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Main&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser pour déplacer l'image dans la vue.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez pour agrandir, Alt+clic pour réduire.</translation>
    </message>
    <message>
        <source>RectangleSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection rectangulaire&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser pour sélectionner un rectangle.</translation>
    </message>
    <message>
        <source>EllipseSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection elliptique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser pour sélectionner une ellipse.</translation>
    </message>
    <message>
        <source>FreelinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection à main levée&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tracez le contour de la zone à sélectionner.</translation>
    </message>
    <message>
        <source>PolylinesSelectionTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection polygonale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez les sommets ; double-cliquez pour fermer.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>BTN_LOADPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Charger un projet&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre un projet enregistré avec son masque et ses listes de couleurs.</translation>
    </message>
    <message>
        <source>BTN_SAVEPROJECT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Enregistrer le projet&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Enregistre le travail pour le reprendre plus tard.</translation>
    </message>
    <message>
        <source>btnChroma_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Incrustation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime un fond de couleur unie, comme un fond vert.</translation>
    </message>
    <message>
        <source>btnRefine_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Affiner les bords&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Améliore le bord du détourage, par exemple les cheveux.</translation>
    </message>
    <message>
        <source>btnBackground_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Arrière-plan personnalisé&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche le détourage sur une image de votre choix.</translation>
    </message>
    <message>
        <source>BTN_LEARNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Comment faire...&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Liens vers de courtes leçons et vidéos.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_QUICKBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection rapide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Peignez sur l'objet à garder ; le bord est trouvé pour vous.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_MAGICBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau magique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Garde ou retire les pixels selon les couleurs des listes.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau de flou&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adoucit le bord du masque là où vous peignez.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_ERASERBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomme d'arrière-plan&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rend la zone peinte transparente.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau de désaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime les franges de couleur de l'ancien fond.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau d'historique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Repeint l'image d'origine.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Marquez ce qu'il faut garder et retirer, puis cliquez sur Appliquer.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleurs à garder&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Couleurs de l'objet ; le pinceau magique les garde.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pipette des couleurs à garder&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur l'image pour ajouter une couleur à garder.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_KEEPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Supprimer la couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Retire la couleur choisie de la liste.</translation>
    </message>
    <message>
        <source>COMPLEX_DROPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleurs à retirer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Couleurs du fond ; le pinceau magique les retire.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_REDEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pipette des couleurs à retirer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur l'image pour ajouter une couleur à retirer.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_DROPDELETE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Supprimer la couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Retire la couleur choisie de la liste.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_LOADCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Charger les couleurs&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lit les deux listes de couleurs depuis un fichier.</translation>
    </message>
    <message>
        <source>COMPLEX_BTN_SAVECOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Enregistrer les couleurs&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Écrit les deux listes de couleurs dans un fichier.</translation>
    </message>
    <message>
        <source>COMPLEX_TRANSITION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Douceur du passage d'une couleur aux autres.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Priorité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Une couleur plus prioritaire l'emporte sur les couleurs proches.</translation>
    </message>
    <message>
        <source>VIEWMODE_MENU_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Affichage du masque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisit comment le résultat est affiché.</translation>
    </message>
    <message>
        <source>VIEWMODE_ALPHA_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fond transparent&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le détourage sur un damier.</translation>
    </message>
    <message>
        <source>VIEWMODE_COLOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fond coloré&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le détourage sur une couleur de votre choix.</translation>
    </message>
    <message>
        <source>VIEWMODE_MASK_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Masque en niveaux de gris&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le blanc est gardé, le noir retiré, le gris en partie.</translation>
    </message>
    <message>
        <source>VIEWMODE_TRIMAP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Trouver les zones non sélectionnées&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Chaque pixel gardé en partie apparaît dans un même gris.</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bienvenue&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Placez le pointeur sur une commande pour lire ici ce qu'elle fait. Marquez ce qu'il faut garder et retirer, puis cliquez sur Appliquer.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Load Project</source>
        <translation>Charger un projet</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Incrustation</translation>
    </message>
    <message>
        <source>Refine Edges</source>
        <translation>Affiner les bords</translation>
    </message>
    <message>
        <source>User's Background</source>
        <translation>Arrière-plan personnalisé</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Centre d'apprentissage</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Sélection rapide</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Pinceau magique</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pinceau de flou</translation>
    </message>
    <message>
        <source>Erase opacity Brush</source>
        <translation>Pinceau gomme</translation>
    </message>
    <message>
        <source>Desaturation Brush</source>
        <translation>Pinceau de désaturation</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pinceau de restauration</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Keep Eye Dropper</source>
        <translation>Pipette : garder</translation>
    </message>
    <message>
        <source>Drop Eye Dropper</source>
        <translation>Pipette : retirer</translation>
    </message>
    <message>
        <source>Delete Color</source>
        <translation>Supprimer la couleur</translation>
    </message>
    <message>
        <source>Load color list</source>
        <translation>Charger la liste de couleurs</translation>
    </message>
    <message>
        <source>Save color list</source>
        <translation>Enregistrer la liste de couleurs</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Poids</translation>
    </message>
    <message>
        <source>Keep colors</source>
        <comment>List header</comment>
        <translation>Couleurs à garder</translation>
    </message>
    <message>
        <source>Drop colors</source>
        <comment>List header</comment>
        <translation>Couleurs à retirer</translation>
    </message>
    <message>
        <source>How it to make?</source>
        <translation>Comment faire ?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Change view mode...</source>
        <translation>Changer l'affichage...</translation>
    </message>
    <message>
        <source>Show Transparent Background</source>
        <translation>Afficher un fond transparent</translation>
    </message>
    <message>
        <source>Show Color Background</source>
        <translation>Afficher un fond coloré</translation>
    </message>
    <message>
        <source>Show halftone mask map</source>
        <translation>Afficher le masque en niveaux de gris</translation>
    </message>
    <message>
        <source>Show tricolor mask map</source>
        <translation>Afficher le masque en trois tons</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Hand Tool</source>
        <translation>Outil Main</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Outil Zoom</translation>
    </message>
    <message>
        <source>Refine</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Refine Edges</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ouvrir une image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Charge une image depuis un fichier.</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Enregistrer l'image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Écrit le résultat dans un fichier.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imprimer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Imprime le résultat.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre le guide de l'utilisateur.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;À propos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche la version et la licence.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Appliquer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Renvoie le détourage à l'image et ferme.</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Préférences&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Langue, apparence, aides et raccourcis.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annuler&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Annule la dernière étape.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rétablir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rétablit l'étape annulée.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Adjust:</translation>
    </message>
    <message>
        <source>Selection</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Cutout</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Show Selection</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Reset</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Area to Adjust&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Specify the type of an area to change. Choose &lt;strong&gt;Selection&lt;/strong&gt; to change the selection outline, or &lt;strong&gt;Cutout&lt;/strong&gt; to tweak the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The maximum width of a line made by the brush (in pixels).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The degree of blurriness of the outer edge of the brush.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Show Selection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;If the check-box is enabled, the selection is always displayed. If it is disabled, the selection is displayed only when editing and remains hidden for the rest of the time.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter specifies the width of the area around the selection/cutout, where the edge refinement is applied.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Threshold&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter specifies the brightness/color range of pixels that will be deleted when increasing the parameter.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;The parameter increases the smoothness of the transition within the specified area.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Smoothness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter smoothes the corners of the area, makes the selection/mask contour smoother.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feather&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter softens the transition between the selection/object and the surrounding background creating a semi-transparent area.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contrast&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter sharpens the edges of the selection/object.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Shift&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter reduces or enlarges the selection/object within the transition area changing the transparency of the semi-transparent pixels.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter (only for &lt;b&gt;Cutout&lt;/b&gt;) decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Reset&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;All changes made in this mode will be canceled and the parameters will be set to default values.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Size</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Hardness</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Transition</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Transition</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Smoothness</translation>
    </message>
    <message>
        <source>Feather</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Feather</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Shift</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Shift</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>View Mode:</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Refine Radius</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Restore Edge</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refine Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to more accurately define the area of &#x200B;&#x200B;edge refinement for the selection or mask (blue zone).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restore Edge&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool restores the original selection/mask (red zone).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool allows you to remove strokes, both blue and red.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Original</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Original</translation>
    </message>
    <message>
        <source>Direct</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Inverted Mask</translation>
    </message>
    <message>
        <source>On Black</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On Black</translation>
    </message>
    <message>
        <source>On White</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On White</translation>
    </message>
    <message>
        <source>On Background</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>On Custom Background</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Background</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Background</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Uniform</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Non-Uniform</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Drop Colors</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Keep Colors</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Edges Recovery</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Default</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>Default</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Using three color plates, determine the colors that should be deleted. Click on a plate to activate the eyedropper tool and sample a color from the image. Double-click on a plate to call the color selection dialog. Right-click on a color plate to clear it.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Background&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Select a type of your image&apos;s background. Depending on the chosen option, the program will use different pixel removing methods.&lt;br&gt;Use the &lt;b&gt;Uniform&lt;/b&gt; option for removing monochrome backgrounds as in blue screen or green screen images.&lt;br&gt;Use the &lt;b&gt;Non-Uniform&lt;/b&gt; option for images with an uneven background.&lt;br&gt;The &lt;b&gt;Gradient&lt;/b&gt; option is intended for removing gradient backgrounds.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drop Colors/Keep Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The higher the &lt;b&gt;Drop Colors&lt;/b&gt; value, the more shades of the specified color will be removed from the image.&lt;br&gt;The higher the &lt;b&gt;Keep Colors&lt;/b&gt; value, the more shades of the specified color remain in the image.&lt;br&gt;The range between these two parameters determines the number of pixels that become translucent.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Edges Recovery&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter replaces the colors of semi-transparent pixels on the fragment&apos;s edges with the colors of neighboring opaque pixels.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The parameter decreases the color saturation of the semi-transparent pixels on the edges of the extracted object.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter blurs the fragment&apos;s edges.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translatorcomment>English text: not translated yet</translatorcomment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;View Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose how to display the selection/object in the Image Window.</translation>
    </message>
</context>
</TS>
