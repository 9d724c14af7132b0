<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bienvenue&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Placez le pointeur sur une commande pour lire ici ce qu&apos;elle fait. Marquez ce qu&apos;il faut garder et retirer, puis cliquez sur Appliquer.</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Tool params</source>
        <translation>Paramètres de l’outil</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Erreur à l’ouverture de %1 :
%2</translation>
    </message>
</context>
<context>
    <name>Orvik::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigateur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche toute l&apos;image ; faites glisser le cadre pour déplacer la vue.</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Échelle</translation>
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
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Soustraire</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>Brush hardness</source>
        <translation>Dureté du pinceau</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Taille du pinceau</translation>
    </message>
    <message>
        <source>Set Defaults</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>Bluring</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calculer</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Drop Colors</source>
        <translation>Couleurs à retirer</translation>
    </message>
    <message>
        <source>Keep Colors</source>
        <translation>Couleurs à garder</translation>
    </message>
    <message>
        <source>Fine Tuning</source>
        <translation>Réglage fin</translation>
    </message>
    <message>
        <source>Foreground Recovery</source>
        <translation>Récupération du premier plan</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensibilité</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Use Lab</source>
        <translation>Utiliser Lab</translation>
    </message>
    <message>
        <source>Use Weights</source>
        <translation>Priorités</translation>
    </message>
    <message>
        <source>PEN_SIZE_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Taille du pinceau&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le diamètre du pinceau, en pixels.</translation>
    </message>
    <message>
        <source>BRUSH_HARD_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureté du pinceau&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Netteté du bord du pinceau ; une valeur plus faible donne un bord plus doux.</translation>
    </message>
    <message>
        <source>SET_DEFAULTS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valeurs par défaut&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rétablit les valeurs par défaut des paramètres de l’outil.</translation>
    </message>
    <message>
        <source>SMART_MODE_REPLACE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Remplacer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Chaque trait commence une nouvelle sélection.</translation>
    </message>
    <message>
        <source>SMART_MODE_ADD_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajouter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Les traits s’ajoutent à la sélection.</translation>
    </message>
    <message>
        <source>SMART_MODE_SUBTRACT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Soustraire&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Les traits retirent des zones de la sélection.</translation>
    </message>
    <message>
        <source>SMART_TOLERANCE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolérance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Jusqu’où la sélection peut s’étendre aux couleurs proches.</translation>
    </message>
    <message>
        <source>BLURING_PARAM_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Flou&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Intensité avec laquelle le pinceau adoucit le bord du masque.</translation>
    </message>
    <message>
        <source>ERASE_SAMPLING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Échantillonnage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Activé, le pinceau n’efface que les couleurs proches de celle située sous le pointeur au début du trait.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECALCULATE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Calculer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le pinceau détermine d’après les listes de couleurs les pixels à garder.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODECLEAN_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Effacer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le pinceau retire tout ce qu’il recouvre.</translation>
    </message>
    <message>
        <source>COMPLEX_BRUSHMODEREPAIR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restaurer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le pinceau garde tout ce qu’il recouvre.</translation>
    </message>
    <message>
        <source>COMPLEX_FG_STRENGTH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Intensité avec laquelle la couleur de récupération remplace le fond dans les pixels du bord.</translation>
    </message>
    <message>
        <source>COMPLEX_FINETUNING_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Réglage fin&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Paramètres qui déterminent le traitement des pixels gardés en partie.</translation>
    </message>
    <message>
        <source>COMPLEX_FOREGROUNDRECOVERY_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Récupération du premier plan&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restaure la couleur de l’objet dans les pixels du bord mêlés au fond (mode Calculer uniquement).</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_BRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sensibilité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Déplace l’équilibre entre pixels gardés et pixels retirés.</translation>
    </message>
    <message>
        <source>COMPLEX_SENS_KEEPDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleurs à garder/à retirer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’écart entre les deux valeurs détermine les pixels qui deviennent semi-transparents.</translation>
    </message>
    <message>
        <source>COMPLEX_UseLab_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Utiliser Lab&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Compare les couleurs dans l’espace colorimétrique Lab, plus proche de la perception de l’œil.</translation>
    </message>
    <message>
        <source>COMPLEX_UseWeights_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Priorités&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Tient compte de la priorité de chaque couleur des listes.</translation>
    </message>
    <message>
        <source>DesaturBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Intensité avec laquelle chaque trait retire la couleur.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Main&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser pour déplacer l&apos;image dans la vue.</translation>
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
        <source>The project %1 could not be saved:
%2</source>
        <translation>Le projet %1 n&apos;a pas pu être enregistré :
%2</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Fermer sans enregistrer</translation>
    </message>
    <message>
        <source>The window has to close, and its changes have not been saved. Save them as the project
%1
first?

Unanswered, they are saved there in %2 seconds.</source>
        <translation>La fenêtre doit se fermer et ses modifications n&apos;ont pas été enregistrées. Les enregistrer d&apos;abord comme projet
%1
?

Sans réponse, elles y seront enregistrées dans %2 secondes.</translation>
    </message>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sélection rapide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Peignez sur l&apos;objet à garder ; le bord est trouvé pour vous.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomme d&apos;arrière-plan&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rend la zone peinte transparente.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_DESATURBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau de désaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime les franges de couleur de l&apos;ancien fond.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_RESTOREBRUSH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau d&apos;historique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Repeint l&apos;image d&apos;origine.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ORVIK Quillmere&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Marquez ce qu&apos;il faut garder et retirer, puis cliquez sur Appliquer.</translation>
    </message>
    <message>
        <source>COMPLEX_KEEPCOLORS_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleurs à garder&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Couleurs de l&apos;objet ; le pinceau magique les garde.</translation>
    </message>
    <message>
        <source>BTN_COMPLEX_BLUEEYEDROP_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pipette des couleurs à garder&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur l&apos;image pour ajouter une couleur à garder.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pipette des couleurs à retirer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur l&apos;image pour ajouter une couleur à retirer.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Douceur du passage d&apos;une couleur aux autres.</translation>
    </message>
    <message>
        <source>COMPLEX_WEIGHT_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Priorité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Une couleur plus prioritaire l&apos;emporte sur les couleurs proches.</translation>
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
        <source>User&apos;s Background</source>
        <translation>Arrière-plan personnalisé</translation>
    </message>
    <message>
        <source>Learning center</source>
        <translation>Centre d&apos;apprentissage</translation>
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
        <translation>Changer l&apos;affichage...</translation>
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
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigateur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche toute l&apos;image ; faites glisser le cadre pour déplacer la vue.</translation>
    </message>
    <message>
        <source>The number of colors is limited by 5</source>
        <translation>Une liste contient au plus 5 couleurs</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Enregistrer l&apos;image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Écrit le résultat dans un fichier.</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imprimer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Imprime le résultat.</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre le guide de l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;À propos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche la version et la licence.</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Appliquer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Renvoie le détourage à l&apos;image et ferme.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rétablir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rétablit l&apos;étape annulée.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>À propos du programme</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Appliquer le résultat à l’image</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>Charger une image depuis un fichier</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimer l’image obtenue</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Enregistrer l’image obtenue dans un fichier</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Annuler le résultat</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Exécuter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Calcule le résultat.</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annuler&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ferme sans appliquer le résultat.</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Traitement par lots&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Traite de nombreux fichiers avec les mêmes paramètres.</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Partager&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Envoie le résultat vers un réseau social ou par e-mail.</translation>
    </message>
</context>
<context>
    <name>RefineEdgeUIClass</name>
    <message>
        <source>Data</source>
        <translation>Ajuster :</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Détourage</translation>
    </message>
    <message>
        <source>Stroke Visibility</source>
        <translation>Afficher la sélection</translation>
    </message>
    <message>
        <source>Edge Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Récupération des bords</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Désaturation</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>SelectionOrMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zone à ajuster&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Indiquez le type de zone à modifier : &lt;strong&gt;Sélection&lt;/strong&gt; modifie le contour de la sélection, &lt;strong&gt;Détourage&lt;/strong&gt; affine les bords de l’objet détouré.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mode d’affichage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez l’affichage de la sélection ou de l’objet.</translation>
    </message>
    <message>
        <source>ToolSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Taille&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La largeur maximale d’un trait du pinceau (en pixels).</translation>
    </message>
    <message>
        <source>Tool Hardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureté&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le degré de flou du bord extérieur du pinceau.</translation>
    </message>
    <message>
        <source>StrokeVisibility_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Afficher la sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Case cochée, la sélection est toujours affichée. Case décochée, elle n’apparaît que pendant la retouche et reste masquée le reste du temps.</translation>
    </message>
    <message>
        <source>EdgeRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rayon&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La largeur de la zone autour de la sélection ou du détourage où les bords sont affinés.</translation>
    </message>
    <message>
        <source>Threshold_Transition_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Seuil&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;La plage de luminosité ou de couleur des pixels supprimés lorsque la valeur augmente.&lt;br&gt;&lt;br&gt;  &lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;Adoucit la transition dans la zone indiquée.</translation>
    </message>
    <message>
        <source>Smooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lissage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Arrondit les angles de la zone et adoucit le contour de la sélection ou du masque.</translation>
    </message>
    <message>
        <source>Feather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contour progressif&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adoucit la transition entre la sélection ou l’objet et le fond en créant une zone semi-transparente.</translation>
    </message>
    <message>
        <source>Contrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contraste&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Renforce la netteté des bords de la sélection ou de l’objet.</translation>
    </message>
    <message>
        <source>Shift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Décalage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Réduit ou agrandit la sélection ou l’objet dans la zone de transition en modifiant l’opacité des pixels semi-transparents.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Récupération des bords&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remplace la couleur des pixels semi-transparents du bord par celle des pixels opaques voisins.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Désaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Réduit (pour le &lt;b&gt;Détourage&lt;/b&gt; uniquement) la saturation des pixels semi-transparents sur les bords de l’objet.</translation>
    </message>
    <message>
        <source>ResetAll_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Réinitialiser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Toutes les modifications faites dans ce mode sont annulées et les paramètres reprennent leurs valeurs par défaut.</translation>
    </message>
</context>
<context>
    <name>Refine</name>
    <message>
        <source>Tool Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Tool Hardness</source>
        <translation>Dureté</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>Transition</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Contour progressif</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>View Mode:</source>
        <translation>Affichage :</translation>
    </message>
    <message>
        <source>Plus Refine Tool</source>
        <translation>Affiner le rayon</translation>
    </message>
    <message>
        <source>Minus Refine Tool</source>
        <translation>Restaurer le bord</translation>
    </message>
    <message>
        <source>Erase Refine Tool</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Plus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Affiner le rayon&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil permet de définir plus précisément la zone d’affinage des bords de la sélection ou du masque (zone bleue).</translation>
    </message>
    <message>
        <source>Minus Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restaurer le bord&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil restaure la sélection ou le masque d’origine (zone rouge).</translation>
    </message>
    <message>
        <source>Erase Refine Tool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomme&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L’outil efface les traits, bleus comme rouges.</translation>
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
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>Direct 3 Map</source>
        <translation>Trimap</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Masque</translation>
    </message>
    <message>
        <source>Inverted Mask</source>
        <translation>Masque inversé</translation>
    </message>
    <message>
        <source>On Black</source>
        <translation>Sur noir</translation>
    </message>
    <message>
        <source>On White</source>
        <translation>Sur blanc</translation>
    </message>
    <message>
        <source>On Background</source>
        <translation>Sur arrière-plan personnalisé</translation>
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
        <translation>Affiner les bords</translation>
    </message>
    <message>
        <source>Ellipse Selection</source>
        <translation>Sélection elliptique</translation>
    </message>
    <message>
        <source>Freelines Selection</source>
        <translation>Sélection à main levée</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Polylines Selection</source>
        <translation>Sélection polygonale</translation>
    </message>
    <message>
        <source>Rectangle Selection</source>
        <translation>Sélection rectangulaire</translation>
    </message>
    <message>
        <source>End %1</source>
        <translation>Terminer %1</translation>
    </message>
</context>
<context>
    <name>ChromaKeyUIClass</name>
    <message>
        <source>Chroma Keys</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Uniforme</translation>
    </message>
    <message>
        <source>Non-Uniform</source>
        <translation>Non uniforme</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Dégradé</translation>
    </message>
    <message>
        <source>Remove Less</source>
        <translation>Couleurs à retirer</translation>
    </message>
    <message>
        <source>Leave Over</source>
        <translation>Couleurs à garder</translation>
    </message>
    <message>
        <source>Decontamination</source>
        <translation>Récupération des bords</translation>
    </message>
    <message>
        <source>Desaturation</source>
        <translation>Désaturation</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>ChromaKeyColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Définissez les couleurs à supprimer à l’aide des trois pastilles. Cliquez sur une pastille pour activer la pipette et prélever une couleur dans l’image. Double-cliquez pour ouvrir le sélecteur de couleur ; un clic droit vide la pastille.</translation>
    </message>
    <message>
        <source>UseLuminance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Arrière-plan&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez le type d’arrière-plan de l’image ; selon l’option, le programme retire les pixels d’une autre façon.&lt;br&gt;&lt;b&gt;Uniforme&lt;/b&gt; convient aux fonds unis, comme un fond bleu ou vert.&lt;br&gt;&lt;b&gt;Non uniforme&lt;/b&gt; convient aux fonds irréguliers.&lt;br&gt;&lt;b&gt;Dégradé&lt;/b&gt; sert à retirer les fonds en dégradé.</translation>
    </message>
    <message>
        <source>RemoveLeave_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleurs à retirer/à garder&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Plus la valeur &lt;b&gt;Couleurs à retirer&lt;/b&gt; est élevée, plus les nuances de la couleur indiquée sont retirées.&lt;br&gt;Plus la valeur &lt;b&gt;Couleurs à garder&lt;/b&gt; est élevée, plus ces nuances restent dans l’image.&lt;br&gt;L’écart entre les deux détermine le nombre de pixels semi-transparents.</translation>
    </message>
    <message>
        <source>Decontame_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Récupération des bords&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Remplace la couleur des pixels semi-transparents du bord par celle des pixels opaques voisins.</translation>
    </message>
    <message>
        <source>Desaturate_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Désaturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Réduit la saturation des pixels semi-transparents sur les bords de l’objet.</translation>
    </message>
    <message>
        <source>SmartBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Flou&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adoucit les bords de l’objet.</translation>
    </message>
    <message>
        <source>ViewMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mode d’affichage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez l’affichage de la sélection ou de l’objet dans la fenêtre d’image.</translation>
    </message>
    <message>
        <source>Blur Radius</source>
        <translation>Rayon de flou</translation>
    </message>
    <message>
        <source>BlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rayon de flou&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La largeur de la zone de bord adoucie, en pixels.</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>All select</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Appliquer l’image</translation>
    </message>
    <message>
        <source>Blur Brush</source>
        <translation>Pinceau de flou</translation>
    </message>
    <message>
        <source>Brush Size Decrement</source>
        <translation>Réduire la taille du pinceau</translation>
    </message>
    <message>
        <source>Brush Size Increment</source>
        <translation>Augmenter la taille du pinceau</translation>
    </message>
    <message>
        <source>Clear out of select</source>
        <translation>Effacer hors de la sélection</translation>
    </message>
    <message>
        <source>Clear select</source>
        <translation>Effacer la sélection</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panneau de contrôle</translation>
    </message>
    <message>
        <source>Desaturate Brush</source>
        <translation>Pinceau de désaturation</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Désélectionner</translation>
    </message>
    <message>
        <source>Drop Eyedropper</source>
        <translation>Pipette : retirer</translation>
    </message>
    <message>
        <source>Erase Brush</source>
        <translation>Pinceau gomme</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Outil Main</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Inverse select</source>
        <translation>Inverser la sélection</translation>
    </message>
    <message>
        <source>Keep Eyedropper</source>
        <translation>Pipette : garder</translation>
    </message>
    <message>
        <source>Magic Brush</source>
        <translation>Pinceau magique</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Mode manuel</translation>
    </message>
    <message>
        <source>Next Selection Tool</source>
        <translation>Outil de sélection suivant</translation>
    </message>
    <message>
        <source>Object Selection</source>
        <translation>Sélection d’objet</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Other Tools</source>
        <translation>Autres outils</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Quick Selection</source>
        <translation>Sélection rapide</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Restore Brush</source>
        <translation>Pinceau de restauration</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Switch Eyedropper</source>
        <translation>Changer de pipette</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Outil Zoom</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>Masking</source>
        <translation>Masquage</translation>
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
        <translation>La page n&apos;a pas pu être ouverte. Copiez son adresse dans un navigateur web :

%1</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Page d’accueil de %1...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Exécuter</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Enregistrer...</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;aide...</translation>
    </message>
    <message>
        <source>About ORVIK</source>
        <translation>À propos d’ORVIK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>ORVIK web-site</source>
        <translation>Site web d’ORVIK</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Préférences...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajuster à la vue</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panneau d’aide</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Initial Scale</source>
        <translation>Échelle initiale</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Échelle de l’interface</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Thème de l’interface</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Verrouiller le panneau de contrôle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sous la fenêtre d’image</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sous le panneau des paramètres</translation>
    </message>
    <message>
        <source>Use double pressing by the mouse to change a hotkey</source>
        <translation>Double-cliquez pour modifier un raccourci</translation>
    </message>
</context>
<context>
    <name>Orvik::GPU::GPUWidget</name>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La carte graphique &lt;%1&gt; ne prend pas en charge les fonctions requises :
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Taille de texture trop petite : %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Étages de mélange insuffisants : %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Format de texture non pris en charge : %1
</translation>
    </message>
    <message>
        <source>Your video card &apos;%1&apos; does not support line texture-mapping features.
Not all visualization features of this program will work</source>
        <translation>Votre carte graphique « %1 » ne prend pas en charge le placage de texture sur les lignes.
Certaines fonctions d’affichage de ce programme ne fonctionneront pas</translation>
    </message>
    <message>
        <source> Line texture-mapping is not supported
</source>
        <translation> Placage de texture sur les lignes non pris en charge
</translation>
    </message>
    <message>
        <source>Can&apos;t initialize hardware accelerator:
</source>
        <translation>Impossible d’initialiser l’accélération matérielle :
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Aucun accélérateur graphique 3D n’a été trouvé.
</translation>
    </message>
    <message>
        <source>

Either the appropriate video card driver was not installed,
or your system was booted into Safe Mode (only limited services and drivers).
</source>
        <translation>

Soit le pilote de carte graphique approprié n’est pas installé,
soit le système a démarré en mode sans échec (services et pilotes limités).
</translation>
    </message>
    <message>
        <source>

Please send the log file "ORVIK.log" to %1.
</source>
        <translation>

Veuillez envoyer le fichier journal « ORVIK.log » à %1.
</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Antialias</source>
        <comment>SelectionTool</comment>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Exclude from selection</source>
        <comment>SelectionTool</comment>
        <translation>Soustraire de la sélection</translation>
    </message>
    <message>
        <source>Feather</source>
        <comment>SelectionTool</comment>
        <translation>Contour progressif</translation>
    </message>
    <message>
        <source>Fixed ratio</source>
        <comment>SelectionTool</comment>
        <translation>Proportions fixes</translation>
    </message>
    <message>
        <source>Fixed size</source>
        <comment>SelectionTool</comment>
        <translation>Taille fixe</translation>
    </message>
    <message>
        <source>From center</source>
        <comment>SelectionTool</comment>
        <translation>Depuis le centre</translation>
    </message>
    <message>
        <source>Height</source>
        <comment>SelectionTool</comment>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Include to selection</source>
        <comment>SelectionTool</comment>
        <translation>Ajouter à la sélection</translation>
    </message>
    <message>
        <source>Intersect with selection</source>
        <comment>SelectionTool</comment>
        <translation>Intersection avec la sélection</translation>
    </message>
    <message>
        <source>New selection</source>
        <comment>SelectionTool</comment>
        <translation>Nouvelle sélection</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>SelectionTool</comment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>SelectionTool</comment>
        <translation>Style</translation>
    </message>
    <message>
        <source>Width</source>
        <comment>SelectionTool</comment>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Strength, %</source>
        <comment>Common</comment>
        <translation>Intensité, %</translation>
    </message>
    <message>
        <source>Eraser_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Intensité avec laquelle chaque trait rend la zone peinte transparente.</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT_Strength</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Part de l’image d’origine que chaque trait restaure.</translation>
    </message>
    <message>
        <source>All_HINT_Feather</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contour progressif&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adoucit le bord de la sélection sur le nombre de pixels indiqué.</translation>
    </message>
    <message>
        <source>Antialias_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lissage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lisse les bords crénelés de la sélection.</translation>
    </message>
    <message>
        <source>From center_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Depuis le centre&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La forme s’étend à partir du point où vous commencez à faire glisser.</translation>
    </message>
    <message>
        <source>Height_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hauteur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La hauteur de la forme, en pixels.</translation>
    </message>
    <message>
        <source>Width_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Largeur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La largeur de la forme, en pixels.</translation>
    </message>
    <message>
        <source>StyleBounds_HINT</source>
        <comment>SelectionTool</comment>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Style&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Normal : glissement libre. Proportions fixes : conserve le rapport largeur/hauteur. Taille fixe : trace la taille indiquée.</translation>
    </message>
    <message>
        <source>Selection_MODE_New_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nouvelle sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nouvelle zone remplace la sélection actuelle.</translation>
    </message>
    <message>
        <source>Selection_MODE_Include_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajouter à la sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nouvelle zone s’ajoute à la sélection actuelle.</translation>
    </message>
    <message>
        <source>Selection_MODE_Exclude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Soustraire de la sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La nouvelle zone est retirée de la sélection actuelle.</translation>
    </message>
    <message>
        <source>Selection_MODE_Intersect_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intersection avec la sélection&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Seule la zone commune à la nouvelle forme et à la sélection actuelle reste sélectionnée.</translation>
    </message>
    <message>
        <source>Empty layer data inadmissible</source>
        <translation>Le calque est vide</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Image types</source>
        <translation>Types d’image</translation>
    </message>
    <message>
        <source>Select file to open</source>
        <translation>Sélectionnez le fichier à ouvrir</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annulé par l’utilisateur</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>Format de fichier incorrect</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Lost data</source>
        <comment>Attention</comment>
        <translation>Perte de données</translation>
    </message>
    <message>
        <source>Writing to a file with the extension &apos;%1&apos; will lose the: %2,
Change the format to &apos;%3&apos;</source>
        <comment>Attention</comment>
        <translation>L’enregistrement dans un fichier d’extension « %1 » fera perdre : %2.
Changer le format en « %3 » ?</translation>
    </message>
    <message>
        <source>Transparency</source>
        <comment>Attention</comment>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Profile</source>
        <comment>Attention</comment>
        <translation>Profil</translation>
    </message>
    <message>
        <source>EXIF/IPTC</source>
        <comment>Attention</comment>
        <translation>EXIF/IPTC</translation>
    </message>
    <message>
        <source>Layers</source>
        <comment>Attention</comment>
        <translation>Calques</translation>
    </message>
    <message>
        <source>Not Raster Layers</source>
        <comment>Attention</comment>
        <translation>Calques non pixellisés</translation>
    </message>
    <message>
        <source>Smart Objects</source>
        <comment>Attention</comment>
        <translation>Objets dynamiques</translation>
    </message>
    <message>
        <source>Paths</source>
        <comment>Attention</comment>
        <translation>Tracés</translation>
    </message>
    <message>
        <source>Selections</source>
        <comment>Attention</comment>
        <translation>Sélections</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>Attention</comment>
        <translation>Espace colorimétrique</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <comment>Attention</comment>
        <translation>Profondeur de bits</translation>
    </message>
    <message>
        <source>Orvik Info</source>
        <comment>Attention</comment>
        <translation>Informations Orvik</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Could not save %1:</source>
        <translation>Impossible d&apos;enregistrer %1 :</translation>
    </message>
    <message>
        <source>Could not open %1:</source>
        <translation>Impossible d&apos;ouvrir %1 :</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>The current work is unchanged.</source>
        <translation>Le travail en cours n’est pas modifié.</translation>
    </message>
</context>
<context>
    <name>Quillmere</name>
    <message>
        <source>Quillmere preset</source>
        <translation>Préréglage Quillmere</translation>
    </message>
    <message>
        <source>Load preset from</source>
        <translation>Charger le préréglage depuis</translation>
    </message>
    <message>
        <source>Save current preset as</source>
        <translation>Enregistrer le préréglage actuel sous</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Les repères sont verrouillés</translation>
    </message>
</context>
<context>
    <name>GuidelinesUIClass</name>
    <message>
        <source>Guidelines</source>
        <translation>Repères</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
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
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>WorkSpace</name>
    <message>
        <source>Guidelines Dialog...</source>
        <translation>Repères...</translation>
    </message>
    <message>
        <source>Guideline Delete</source>
        <translation>Supprimer le repère</translation>
    </message>
    <message>
        <source>Lock Guidelines</source>
        <translation>Verrouiller les repères</translation>
    </message>
    <message>
        <source>Clear Guidelines</source>
        <translation>Effacer les repères</translation>
    </message>
    <message>
        <source>GuidelinesDlg_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Repères&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre la boîte de dialogue pour placer des repères par angle et position.</translation>
    </message>
    <message>
        <source>GuidelineDelete_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Supprimer le repère&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime le repère situé sous le pointeur.</translation>
    </message>
    <message>
        <source>LockGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Verrouiller les repères&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Empêche de déplacer ou de supprimer les repères.</translation>
    </message>
    <message>
        <source>ClearGuidelines_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Effacer les repères&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime tous les repères.</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Curseurs de couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Faites glisser un curseur ou saisissez une valeur pour modifier une composante de la couleur.</translation>
    </message>
</context>
<context>
    <name>Adjustments</name>
    <message>
        <source>Levels</source>
        <translation>Niveaux</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Courbes</translation>
    </message>
    <message>
        <source>Brightness/Contrast</source>
        <translation>Luminosité/Contraste</translation>
    </message>
    <message>
        <source>Vibrance/Saturation</source>
        <translation>Vibrance/Saturation</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Teinte/Saturation</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Négatif</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Isohélie</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Noir et blanc</translation>
    </message>
    <message>
        <source>PhotoFilter</source>
        <translation>Filtre photo</translation>
    </message>
    <message>
        <source>GradientMapSolid</source>
        <translation>Courbe de transfert de dégradé</translation>
    </message>
    <message>
        <source>GradientMapNoise</source>
        <translation>Courbe de transfert de dégradé (bruit)</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Correction sélective</translation>
    </message>
    <message>
        <source>3D LUT</source>
        <translation>LUT 3D</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposition</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturation</name>
    <message>
        <source>Master</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Reds</source>
        <translation>Rouges</translation>
    </message>
    <message>
        <source>Yellows</source>
        <translation>Jaunes</translation>
    </message>
    <message>
        <source>Greens</source>
        <translation>Verts</translation>
    </message>
    <message>
        <source>Cyans</source>
        <translation>Cyans</translation>
    </message>
    <message>
        <source>Blues</source>
        <translation>Bleus</translation>
    </message>
    <message>
        <source>Magentas</source>
        <translation>Magentas</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>Redéfinir</translation>
    </message>
    <message>
        <source>HueColorize</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>SaturationColorize</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>LighnessColorize</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Lighness</source>
        <translation>Luminosité</translation>
    </message>
</context>
<context>
    <name>Adj_HueSaturationUIClass</name>
    <message>
        <source>Colorize</source>
        <translation>Redéfinir</translation>
    </message>
</context>
<context>
    <name>SelectiveColorUIClass</name>
    <message>
        <source>Tone</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yallow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>Relative</translation>
    </message>
</context>
<context>
    <name>ColorBalance</name>
    <message>
        <source>Shadows</source>
        <translation>Tons foncés</translation>
    </message>
    <message>
        <source>Midtones</source>
        <translation>Tons moyens</translation>
    </message>
    <message>
        <source>Highlights</source>
        <translation>Tons clairs</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Préserver la luminosité</translation>
    </message>
</context>
<context>
    <name>PhotoFilter</name>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Lightness Coefficient</source>
        <translation>Densité</translation>
    </message>
    <message>
        <source>Preserve Luminocity</source>
        <translation>Préserver la luminosité</translation>
    </message>
</context>
<context>
    <name>EmbossEffect</name>
    <message>
        <source>Bevel</source>
        <translation>Biseau</translation>
    </message>
    <message>
        <source>BaseEmboss</source>
        <translation>Estampage</translation>
    </message>
    <message>
        <source>Scarf</source>
        <translation>Empreinte</translation>
    </message>
</context>
<context>
    <name>StrokeEffect</name>
    <message>
        <source>Inner</source>
        <translation>Intérieur</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Outer</source>
        <translation>Extérieur</translation>
    </message>
</context>
</TS>
