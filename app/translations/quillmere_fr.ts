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
</context>
</TS>
