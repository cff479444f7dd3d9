#include "tools/content/MenuStrings.h"

#include "tools/content/CampaignContent.h"

namespace kvcontent
{

// the menus ask for "str_Menu": the prefix names a table, the file holds its name
const char* const MenuTable = "Menu";

const MenuString MenuStrings[] = {
	{"STR_TITLE", "KELVARA", "KELVARA"},
	{"STR_PLAY", "PLAY", "JOUER"},
	{"STR_OPTIONS", "OPTIONS", "OPTIONS"},
	{"STR_LANGUAGE", "LANGUAGE", "LANGUE"},
	{"STR_BACK", "BACK", "RETOUR"},
	{"STR_CHOOSE_LANGUAGE", "CHOOSE A LANGUAGE", "CHOISIR UNE LANGUE"},
	{"STR_CREDITS", "MADE BY THE KELVARA PROJECT", "FAIT PAR LE PROJET KELVARA"},
	{"STR_VERSION", "VERSION %v", "VERSION %v"},
	// each language is named in its own words, in both
	{"STR_ENGLISH", "ENGLISH", "ENGLISH"},
	{"STR_FRENCH", "FRANCAIS", "FRANCAIS"},
	{"STR_MULTI", "MULTI", "MULTI"},
	{"STR_ONLINE", "ONLINE", "EN LIGNE"},
	{"STR_COMMUNITY", "COMMUNITY", "COMMUNAUTE"},
	{"STR_RESUME", "RESUME", "REPRENDRE"},
	{"STR_CHECKPOINT", "CHECKPOINT", "REPRISE"},
	{"STR_QUIT", "QUIT", "QUITTER"},
	{"STR_LOCAL_MATCH", "LOCAL MATCH", "MATCH LOCAL"},
	{"STR_HOST", "HOST", "HEBERGER"},
	{"STR_JOIN", "JOIN", "REJOINDRE"},
	{"STR_HOSTS_FOUND", "HOSTS FOUND", "HOTES TROUVES"},
	{"STR_INFANTRY", "INFANTRY", "INFANTERIE"},
	{"STR_LOG_IN", "LOG IN", "CONNEXION"},
	{"STR_LOG_OUT", "LOG OUT", "DECONNEXION"},
	{"STR_ONLINE_LOBBY", "ONLINE LOBBY", "SALON EN LIGNE"},
	{"STR_CREATE", "CREATE", "CREER"},
	{"STR_FIND", "FIND", "CHERCHER"},
	{"STR_LOBBIES", "LOBBIES", "SALONS"},
	{"STR_LOBBY_ROOM", "LOBBY ROOM", "SALLE"},
	{"STR_START", "START", "LANCER"},
	{"STR_LEAVE", "LEAVE", "PARTIR"},
	{"STR_ERROR", "ERROR", "ERREUR"},
	{"STR_OK", "OK", "OK"},
	{"STR_LEADERBOARD", "LEADERBOARD", "CLASSEMENT"},
	{"STR_TOP_10", "TOP 10", "TOP 10"},
	{"STR_MY_RANK", "MY RANK", "MON RANG"},
	{"STR_COL_POSITION", "POS", "POS"},
	{"STR_COL_NAME", "NAME", "NOM"},
	{"STR_COL_MATCHES", "M", "M"},
	{"STR_COL_KILLS", "K", "T"},
	{"STR_COL_DEATHS", "D", "D"},
	{"STR_COL_HEADSHOTS", "HS", "TT"},
	{"STR_COL_EFFICIENCY", "EFF", "EFF"},
	{"STR_COL_POINTS", "PTS", "PTS"},
	{"STR_COL_RANK_CHANGE", "+/-", "+/-"},
	{"STR_RESULTS", "RESULTS", "RESULTATS"},
	{"STR_PLAYER", "PLAYER", "JOUEUR"},
	{"STR_KILLS", "KILLS", "TUES"},
	{"STR_DEATHS", "DEATHS", "MORTS"},
	{"STR_POINTS", "POINTS", "POINTS"},
	// a level's results: the figures' captions and the way on (after the match pages' words,
	// which a text of the same English words takes as its key)
	{"STR_STAT_KILLS", "KILLS", "VICTIMES"},
	{"STR_STAT_HEADSHOTS", "HEADSHOTS", "TIRS A LA TETE"},
	{"STR_STAT_ACCURACY", "ACCURACY", "PRECISION"},
	{"STR_STAT_TIME", "TIME", "TEMPS"},
	{"STR_STAT_BEST_TIME", "BEST TIME", "MEILLEUR TEMPS"},
	{"STR_NEXT", "NEXT", "SUIVANT"},
	// the options page
	{"STR_OPT_LESS", "-", "-"},
	{"STR_OPT_MORE", "+", "+"},
	{"STR_OPT_MUSIC", "MUSIC", "MUSIQUE"},
	{"STR_OPT_SOUNDS", "SOUNDS", "SONS"},
	{"STR_OPT_STICK", "STICK SPEED", "SENSIBILITE"},
	{"STR_OPT_CONTROLS", "CONTROLS", "COMMANDES"},
	{"STR_OPT_PAD", "LOOK PAD", "PAVE"},
	{"STR_OPT_LOOK_STICK", "LOOK STICK", "MANCHE"},
	{"STR_OPT_DIFFICULTY", "DIFFICULTY", "DIFFICULTE"},
	{"STR_OPT_EASY", "EASY", "FACILE"},
	{"STR_OPT_NORMAL", "NORMAL", "NORMAL"},
	{"STR_OPT_HARD", "HARD", "DIFFICILE"},
	{"STR_OPT_EXTREME", "EXTREME", "EXTREME"},
	{"STR_OPT_LEFTY", "LEFT-HANDED", "GAUCHER"},
	// the page of a failed mission
	{"STR_FAIL_TITLE", "MISSION FAILED", "MISSION ECHOUEE"},
	{"STR_FAIL_CHECKPOINT", "CHECKPOINT", "REPRISE"},
	{"STR_FAIL_QUIT", "QUIT", "QUITTER"},
};
const int MenuStringCount = sizeof(MenuStrings) / sizeof(MenuStrings[0]);

// Short, upper case and drawn by the pack's typeface; a format keeps its arguments
// in the game's order (the invitation takes the sender's name twice, at most).
const FixedText FixedTexts[] = {
	// the HUD's: "ammo full" (its glyphs are also loaded ahead with the ammo counter's), the
	// match's objective line (rival, rival's kills, own place, own kills / own kills, rival,
	// rival's kills / both teams' kills) and sudden death
	{4, "STR_AMMO_FULL", "AMMO FULL", "MUNITIONS PLEINES"},
	{6, "STR_MATCH_TRAILING", "%s LEADS %d - YOU %d. WITH %d", "%s MENE %d - VOUS %dE AVEC %d"},
	{7, "STR_MATCH_LEADING", "YOU LEAD %d - %s %d", "VOUS MENEZ %d - %s %d"},
	{8, "STR_TEAM_MATCH", "YOUR TEAM %d - %d", "VOTRE EQUIPE %d - %d"},
	{9, "STR_SUDDEN_DEATH", "SUDDEN DEATH", "MORT SUBITE"},
	{LoadingTextId, "STR_LOADING", "LOADING", "CHARGEMENT"},
	{65543, "STR_MISSION_FAILED", "MISSION FAILED", "MISSION ECHOUEE"},
	{65620, "STR_INVITE_TEXT", "%s INVITES YOU TO A MATCH", "%s VOUS INVITE A UN MATCH"},
	{65621, "STR_ONLINE_ERROR", "ONLINE ERROR", "ERREUR EN LIGNE"},
	{65633, "STR_CURRENT_TEAM", "TEAM %s", "EQUIPE %s"},
	{65635, "STR_CONNECTION_LOST", "CONNECTION LOST", "CONNEXION PERDUE"},
	{65663, "STR_NETWORK_ERROR", "NETWORK ERROR", "ERREUR RESEAU"},
	{65664, "STR_REQUEST_REFUSED", "REQUEST REFUSED", "DEMANDE REFUSEE"},
	{65665, "STR_LOGIN_FAILED", "LOGIN FAILED", "CONNEXION REFUSEE"},
	{65666, "STR_SERVER_ERROR", "SERVER ERROR", "ERREUR SERVEUR"},
	{65667, "STR_ROOM_CLOSED", "ROOM CLOSED", "SALLE FERMEE"},
	{65673, "STR_PLAYER_JOINED", "%s JOINED", "%s EST ARRIVE"},
	{65674, "STR_PLAYER_LEFT", "%s LEFT", "%s EST PARTI"},
	{65703, "STR_TEAM_1", "ALPHA", "ALPHA"},
	{65704, "STR_TEAM_2", "BRAVO", "BRAVO"},
	{NextLevelTextId, "STR_CONTINUE", "CONTINUE", "CONTINUER"},
	{WinnerTextId, "STR_WINNER", "%s WINS", "%s GAGNE"},
	{65767, "STR_NONE", "NONE", "AUCUN"},
	{KilledTextId, "STR_KILLED", "YOU WERE KILLED", "VOUS AVEZ ETE TUE"},
	{65788, "STR_INVITE_SUBJECT", "MATCH INVITATION", "INVITATION"},
	// the trophies' names
	{TrophyTextIds[0], "STR_TROPHY_100_KILLS", "100 KILLS", "100 VICTIMES"},
	{TrophyTextIds[1], "STR_TROPHY_200_KILLS", "200 KILLS", "200 VICTIMES"},
};
const int FixedTextCount = sizeof(FixedTexts) / sizeof(FixedTexts[0]);

std::string menuText(const std::string& key, int language)
{
	for (const MenuString& s : MenuStrings)
		if (key == s.key)
			return language == 1 ? s.french : s.english;
	for (const campaign::Text& t : campaign::Texts)
		if (key == t.key)
			return language == 1 ? t.french : t.english;
	return std::string();
}

std::string menuKey(const std::string& english)
{
	for (const MenuString& s : MenuStrings)
		if (english == s.english)
			return s.key;
	for (const campaign::Text& t : campaign::Texts)
		if (english == t.english)
			return t.key;
	return std::string();
}

} // namespace kvcontent
