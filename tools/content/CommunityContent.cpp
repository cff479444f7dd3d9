#include "tools/content/CommunityContent.h"

namespace kvcontent
{
namespace community
{

using namespace kvtest;

const menu::Button Community{
	menu::StartPage, "btn_community", 330, 175, 140, 40, {110, 40, 120}, {150, 60, 160}, {210, 100, 220}, nullptr};

void addPages(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
		if (p.name == menu::StartPage)
		{
			SwfMenuButton b = menu::pageButton(Community, {SwfMenuCommand{"GoToVido", std::string(), std::string()}});
			b.label.text = "COMMUNITY";
			p.buttons.push_back(b);
		}
}

const std::vector<std::string>& texts()
{
	// formats keep the conversions the screens give them ("%d", "%s", "%s %s")
	static const std::vector<std::string> table = {
		"", // 0: the back button's picture carries its word
		"", // 1
		"Log out", // 2
		"", // 3: so does the OK button's
		"User name", // 4
		"Password", // 5
		"Log in", // 6
		"Forgot password", // 7
		"Your password will be sent to the e-mail address of this user name.", // 8
		"", // 9
		"User name", // 10
		"E-mail", // 11
		"Password", // 12
		"Confirm password", // 13
		"Send me news by e-mail", // 14
		"Register", // 15
		"", // 16
		"The service refused this request.", // 17
		"An e-mail address holds no blank.", // 18
		"", // 19
		"", // 20
		"", // 21
		"Error", // 22
		"New message", // 23
		"You have %d new messages.", // 24
		"Messages", // 25
		"Message", // 26
		"", // 27
		"News", // 28
		"Friends", // 29
		"Playing %s", // 30
		"Online", // 31
		"Offline", // 32
		"", // 33
		"", // 34
		"", // 35
		"", // 36
		"Delete this friend?", // 37
		"Please confirm", // 38
		"Messages", // 39
		"From:", // 40
		"To:", // 41
		"Send", // 42
		"E-mail", // 43
		"User name", // 44
		"Password", // 45
		"Remember me", // 46
		"Change password", // 47
		"Current password", // 48
		"New password", // 49
		"New password again", // 50
		"Change", // 51
		"United States", // 52
		"Argentina", // 53
		"Australia", // 54
		"Austria", // 55
		"Belgium", // 56
		"Botswana", // 57
		"Brazil", // 58
		"Bulgaria", // 59
		"Central African Republic", // 60
		"Cameroon", // 61
		"Canada", // 62
		"Chile", // 63
		"Colombia", // 64
		"Croatia", // 65
		"Czech Republic", // 66
		"Denmark", // 67
		"Dominican Republic", // 68
		"Finland", // 69
		"France", // 70
		"Ecuador", // 71
		"Egypt", // 72
		"El Salvador", // 73
		"Estonia", // 74
		"Germany", // 75
		"Greece", // 76
		"Guatemala", // 77
		"Guinea", // 78
		"Honduras", // 79
		"Hong Kong", // 80
		"Hungary", // 81
		"India", // 82
		"Indonesia", // 83
		"Ireland", // 84
		"Italy", // 85
		"Ivory Coast", // 86
		"Jamaica", // 87
		"Japan", // 88
		"Jordan", // 89
		"Kenya", // 90
		"Latvia", // 91
		"Liechtenstein", // 92
		"Lithuania", // 93
		"Luxembourg", // 94
		"Macao", // 95
		"North Macedonia", // 96
		"Madagascar", // 97
		"Malaysia", // 98
		"Mali", // 99
		"Malta", // 100
		"Mauritius", // 101
		"Mexico", // 102
		"Moldova", // 103
		"Montenegro", // 104
		"Netherlands", // 105
		"New Zealand", // 106
		"Nicaragua", // 107
		"Niger", // 108
		"Norway", // 109
		"Panama", // 110
		"Paraguay", // 111
		"Peru", // 112
		"Philippines", // 113
		"Poland", // 114
		"Portugal", // 115
		"Puerto Rico", // 116
		"Romania", // 117
		"Russia", // 118
		"American Samoa", // 119
		"Senegal", // 120
		"Singapore", // 121
		"South Africa", // 122
		"Spain", // 123
		"Slovenia", // 124
		"Sweden", // 125
		"Switzerland", // 126
		"Taiwan", // 127
		"Thailand", // 128
		"Turkey", // 129
		"United Arab Emirates", // 130
		"United Kingdom", // 131
		"Uruguay", // 132
		"British Virgin Islands", // 133
		"Venezuela", // 134
		"My profile", // 135
		"Something went wrong. Please try again.", // 136
		"The service did not answer in time.", // 137
		"Please enter a user name.", // 138
		"Please enter a password.", // 139
		"Please enter the password twice.", // 140
		"This user name is taken.", // 141
		"The user name or the password is wrong.", // 142
		"", // 143
		"This player does not exist.", // 144
		"This request was answered already.", // 145
		"You are friends already.", // 146
		"This message is gone.", // 147
		"Colour", // 148: the chat's colour button
		"The two passwords differ.", // 149
		"Recipient", // 150
		"Let's be friends!", // 151
		"Yes", // 152: the answers of a prompt, 152 and 153
		"No", // 153
		"Please enter your current password.", // 154
		"Please enter a new password.", // 155
		"Me", // 156
		"Friend", // 157
		"Accept", // 158: the answers of an invitation, 158 and 180
		"Join me in the chat!", // 159
		"%s left the room.", // 160
		"Invite", // 161: the chat's side buttons, 161 and 163 to 165
		"The chat connection was lost (%d).", // 162
		"New room", // 163
		"Leave room", // 164
		"Leave chat", // 165
		"Chat invitation ", // 166
		"Rate this player", // 167
		"Friend's name", // 168
		"Reputation", // 169
		"point", // 170: under the good and the bad button alike
		"points", // 171
		"%s joined the room.", // 172
		"", // 173
		"The connection to the service was lost.", // 174
		"You cannot be your own friend.", // 175
		"A name holds letters, digits and _ only.", // 176
		"Delete this message?", // 177
		"Your message was sent.", // 178
		"Please choose a recipient.", // 179
		"Refuse", // 180
		"", // 181
		"", // 182
		"", // 183
		"Please enter an e-mail address.", // 184
		"You cannot rate yourself.", // 185
		"Your password was sent to your e-mail address.", // 186
		"Away", // 187
		"Please write a message.", // 188
		"Game invitation ", // 189
		"Use letters, digits and _ only.", // 190
		"Your password was changed.", // 191
		"The room is full.", // 192
		"How long a match?", // 193
		"One round", // 194
		"Three rounds", // 195
		"Show your trophies of %s, with the ones won on this device? (%s)", // 196: three lines in the question's box
		"This device's trophies are another account's. Make them yours? (%s, %s)", // 197
		"Thank you for your vote.", // 198
		"Leave this room?", // 199
		"Leave the chat?", // 200
		"New match", // 201
		"Ask %s to be your friend?", // 202
		"I accept the terms of use", // 203
		"Welcome to the chat!", // 204
		"Your account was made. Log in now?", // 205
		"No more rooms can be opened.", // 206
		"This avatar cannot be used.", // 207
		"", // 208
		"", // 209
		"This friend is no longer in your list.", // 210
		"", // 211
		"This avatar is locked.", // 212
		"This avatar is not yours yet.", // 213
		"", // 214
		"", // 215
		"", // 216
		"This message is too long.", // 217
		"Leaderboards", // 218
		"Delete", // 219
		"", // 220
		"Profile", // 221
		"", // 222
		"Chat", // 223
		"Trophies", // 224
		"Write", // 225
		"", // 226
		"Delete", // 227
		"", // 228
		"", // 229
		"", // 230
		"", // 231
		"", // 232
		"Sent", // 233
		"", // 234
		"Games in common", // 235
		"Choose an avatar", // 236
		"Choose a country", // 237
		"This room cannot be joined.", // 238
		"Text colour", // 239
		"Friends", // 240
		"Done", // 241
		"This account was used on another device.", // 242
		"This could not be saved on this device.", // 243
		"This player is your friend already.", // 244
	};
	return table;
}

const std::vector<std::string>& frenchTexts()
{
	// the same ids, conversions and empty ids as the English table
	static const std::vector<std::string> table = {
		"", // 0
		"", // 1
		"Changer de compte", // 2: on a button 69 wide
		"", // 3
		"Nom d'utilisateur", // 4
		"Mot de passe", // 5
		"Se connecter", // 6
		"Mot de passe oublié", // 7
		"Votre mot de passe sera envoyé à l'adresse e-mail de ce nom d'utilisateur.", // 8
		"", // 9
		"Nom d'utilisateur", // 10
		"E-mail", // 11
		"Mot de passe", // 12
		"Confirmer le mot de passe", // 13
		"Recevoir les nouvelles par e-mail", // 14
		"S'inscrire", // 15
		"", // 16
		"Le service a refusé cette demande.", // 17
		"Une adresse e-mail ne contient pas d'espace.", // 18
		"", // 19
		"", // 20
		"", // 21
		"Erreur", // 22
		"Nouveau message", // 23
		"Vous avez %d nouveaux messages.", // 24
		"Messages", // 25
		"Message", // 26
		"", // 27
		"Actualités", // 28
		"Amis", // 29
		"Joue à %s", // 30
		"En ligne", // 31
		"Hors ligne", // 32
		"", // 33
		"", // 34
		"", // 35
		"", // 36
		"Supprimer cet ami ?", // 37
		"Veuillez confirmer", // 38
		"Messages", // 39
		"De :", // 40
		"À :", // 41
		"Envoyer", // 42
		"E-mail", // 43
		"Pseudo", // 44: beside its value on the profile page
		"Mot de passe", // 45
		"Se souvenir de moi", // 46
		"Changer le mot de passe", // 47
		"Mot de passe actuel", // 48
		"Nouveau mot de passe", // 49
		"Répéter le mot de passe", // 50
		"Changer", // 51
		"États-Unis", // 52
		"Argentine", // 53
		"Australie", // 54
		"Autriche", // 55
		"Belgique", // 56
		"Botswana", // 57
		"Brésil", // 58
		"Bulgarie", // 59
		"République centrafricaine", // 60
		"Cameroun", // 61
		"Canada", // 62
		"Chili", // 63
		"Colombie", // 64
		"Croatie", // 65
		"République tchèque", // 66
		"Danemark", // 67
		"République dominicaine", // 68
		"Finlande", // 69
		"France", // 70
		"Équateur", // 71
		"Égypte", // 72
		"Salvador", // 73
		"Estonie", // 74
		"Allemagne", // 75
		"Grèce", // 76
		"Guatemala", // 77
		"Guinée", // 78
		"Honduras", // 79
		"Hong Kong", // 80
		"Hongrie", // 81
		"Inde", // 82
		"Indonésie", // 83
		"Irlande", // 84
		"Italie", // 85
		"Côte d'Ivoire", // 86
		"Jamaïque", // 87
		"Japon", // 88
		"Jordanie", // 89
		"Kenya", // 90
		"Lettonie", // 91
		"Liechtenstein", // 92
		"Lituanie", // 93
		"Luxembourg", // 94
		"Macao", // 95
		"Macédoine du Nord", // 96
		"Madagascar", // 97
		"Malaisie", // 98
		"Mali", // 99
		"Malte", // 100
		"Maurice", // 101
		"Mexique", // 102
		"Moldavie", // 103
		"Monténégro", // 104
		"Pays-Bas", // 105
		"Nouvelle-Zélande", // 106
		"Nicaragua", // 107
		"Niger", // 108
		"Norvège", // 109
		"Panama", // 110
		"Paraguay", // 111
		"Pérou", // 112
		"Philippines", // 113
		"Pologne", // 114
		"Portugal", // 115
		"Porto Rico", // 116
		"Roumanie", // 117
		"Russie", // 118
		"Samoa américaines", // 119
		"Sénégal", // 120
		"Singapour", // 121
		"Afrique du Sud", // 122
		"Espagne", // 123
		"Slovénie", // 124
		"Suède", // 125
		"Suisse", // 126
		"Taïwan", // 127
		"Thaïlande", // 128
		"Turquie", // 129
		"Émirats arabes unis", // 130
		"Royaume-Uni", // 131
		"Uruguay", // 132
		"Îles Vierges britanniques", // 133
		"Venezuela", // 134
		"Mon profil", // 135
		"Un problème est survenu. Veuillez réessayer.", // 136
		"Le service n'a pas répondu à temps.", // 137
		"Veuillez saisir un nom d'utilisateur.", // 138
		"Veuillez saisir un mot de passe.", // 139
		"Veuillez saisir le mot de passe deux fois.", // 140
		"Ce nom d'utilisateur est déjà pris.", // 141
		"Le nom d'utilisateur ou le mot de passe est incorrect.", // 142
		"", // 143
		"Ce joueur n'existe pas.", // 144
		"Cette demande a déjà reçu une réponse.", // 145
		"Vous êtes déjà amis.", // 146
		"Ce message n'existe plus.", // 147
		"Couleur", // 148
		"Les deux mots de passe diffèrent.", // 149
		"Destinataire", // 150
		"Soyons amis !", // 151
		"Oui", // 152
		"Non", // 153
		"Veuillez saisir votre mot de passe actuel.", // 154
		"Veuillez saisir un nouveau mot de passe.", // 155
		"Moi", // 156
		"Ami", // 157
		"Accepter", // 158
		"Rejoins-moi dans le chat !", // 159
		"%s a quitté le salon.", // 160
		"Inviter", // 161
		"La connexion au chat a été perdue (%d).", // 162
		"Autre salon", // 163: the side buttons are 42 wide
		"Sortir salon", // 164
		"Fin du chat", // 165
		"Invitation au chat ", // 166
		"Évaluer ce joueur", // 167
		"Nom de l'ami", // 168
		"Réputation", // 169
		"point", // 170
		"points", // 171
		"%s a rejoint le salon.", // 172
		"", // 173
		"La connexion au service a été perdue.", // 174
		"Vous ne pouvez pas être votre propre ami.", // 175
		"Un nom ne contient que des lettres, des chiffres et _.", // 176
		"Supprimer ce message ?", // 177
		"Votre message a été envoyé.", // 178
		"Veuillez choisir un destinataire.", // 179
		"Refuser", // 180
		"", // 181
		"", // 182
		"", // 183
		"Veuillez saisir une adresse e-mail.", // 184
		"Vous ne pouvez pas vous évaluer vous-même.", // 185
		"Votre mot de passe a été envoyé à votre adresse e-mail.", // 186
		"Absent", // 187
		"Veuillez écrire un message.", // 188
		"Invitation à jouer ", // 189
		"Lettres, chiffres et _ uniquement.", // 190
		"Votre mot de passe a été changé.", // 191
		"Le salon est plein.", // 192
		"Durée du match ?", // 193
		"Une manche", // 194
		"Trois manches", // 195
		"Voir vos trophées de %s, avec ceux gagnés sur cet appareil ? (%s)", // 196
		"Les trophées de cet appareil sont à un autre compte. Les prendre ? (%s, %s)", // 197
		"Merci pour votre vote.", // 198
		"Quitter ce salon ?", // 199
		"Quitter le chat ?", // 200
		"Nouveau match", // 201
		"Demander à %s d'être votre ami ?", // 202
		"J'accepte les conditions d'utilisation", // 203
		"Bienvenue dans le chat !", // 204
		"Votre compte a été créé. Se connecter maintenant ?", // 205
		"Impossible d'ouvrir d'autres salons.", // 206
		"Cet avatar ne peut pas être utilisé.", // 207
		"", // 208
		"", // 209
		"Cet ami n'est plus dans votre liste.", // 210
		"", // 211
		"Cet avatar est verrouillé.", // 212
		"Cet avatar n'est pas encore à vous.", // 213
		"", // 214
		"", // 215
		"", // 216
		"Ce message est trop long.", // 217
		"Classements", // 218
		"Retirer", // 219: a friend, on a button 69 wide
		"", // 220
		"Profil", // 221
		"", // 222
		"Chat", // 223
		"Trophées", // 224
		"Écrire", // 225
		"", // 226
		"Effacer", // 227: a message, on a button 60 wide
		"", // 228
		"", // 229
		"", // 230
		"", // 231
		"", // 232
		"Envoyés", // 233
		"", // 234
		"Jeux en commun", // 235
		"Choisir un avatar", // 236
		"Choisir un pays", // 237
		"Impossible de rejoindre ce salon.", // 238
		"Couleur du texte", // 239
		"Amis", // 240
		"Terminé", // 241
		"Ce compte a été utilisé sur un autre appareil.", // 242
		"Impossible d'enregistrer sur cet appareil.", // 243
		"Ce joueur est déjà votre ami.", // 244
	};
	return table;
}

} // namespace community
} // namespace kvcontent
