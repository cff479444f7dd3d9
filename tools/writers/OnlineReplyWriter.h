#ifndef KV_TESTS_SUPPORT_ONLINE_REPLY_WRITER_H_INCLUDED
#define KV_TESTS_SUPPORT_ONLINE_REPLY_WRITER_H_INCLUDED

// Reply bodies of the web service for tests, fuzz seeds and benchmarks: the
// reply header and '|'-separated payloads built from records, as the service
// lays out its friend lists, message counts and headers and rankings.

#include <string>
#include <vector>

namespace kvtest
{

class OnlineReplyWriter
{
public:
	//! "f|<fid>|r|s|" (kind 'g' gives "g|...") followed by the payload.
	static std::string success(int fid, const std::string& payload, char kind = 'f');
	//! "f|<fid>|r|e|<code>|".
	static std::string failure(int fid, int code);
	//! The parts joined by the separator, with none after the last.
	static std::string join(const std::vector<std::string>& parts, char separator = '|');

	struct Friend
	{
		std::string number;
		std::string name;
		std::string country;
		std::string reputation; //!< "4.5,1,9": reputation, bad and good counts
		int totalTrophyScore = 0;
		int state = 0;
		std::string currentGame;
		int trophy = 0;
		std::string language;
		std::string avatarKey;
		std::string avatarLastUpdate;
	};
	//! A friend list payload: "x|<count>|y|" and one '^' record per friend;
	//! count -1 writes the number of records.
	static std::string friendList(const std::vector<Friend>& friends, long long count = -1);

	//! The six rows of a count payload, each "x^<c0>^<c1>^<c2>".
	static std::string messageCounts(const int (&counts)[6][3]);

	struct Header
	{
		int id = 0;
		int type = 2;
		std::string title;
		std::string sender;
		std::string senderNumber;
		std::string created;
		int read = 0;
		std::string destinationNumbers; //!< ','-separated
		std::string destinationNames;   //!< ','-separated
	};
	//! A received-header payload: "x|<count>|y|" and "id^type^title^sender^number^created^read" records.
	static std::string receivedHeaders(const std::vector<Header>& headers, long long count = -1);
	//! The game's sent-header payload: "id^title^numbers^names^created" records.
	static std::string sentHeaders(const std::vector<Header>& headers, long long count = -1);
	//! The community UI's sent-header payload: "id^title^number^sender^created^read" records.
	static std::string communitySentHeaders(const std::vector<Header>& headers, long long count = -1);

	struct Rank
	{
		int position = 0;
		std::string name;
		std::string country; //!< written in pages of ranks only
		int score = 0;
	};
	//! A page of ranks: "y|<own position>|x|<own country>|<own score>|" (or "n|"
	//! when ownPosition is absent) and "position|name|country|score|" per entry.
	static std::string rankPage(const std::vector<Rank>& ranks, bool withOwn, int ownPosition = 0,
		const std::string& ownCountry = std::string(), int ownScore = 0);
	//! Ranks around the player: "position|name|score|" per entry.
	static std::string rankAround(const std::vector<Rank>& ranks);

	//! One line of the game's own rankings: nine fields.
	struct GameRank
	{
		int rank = 0;
		std::string name;
		int matches = 0;
		int kills = 0;
		int deaths = 0;
		int headshots = 0;
		int efficiency = 0;
		int points = 0;
		int variation = 0;
	};
	//! The game's leaders page (reply 612): "y|<rank>|x|" and the own seven
	//! statistics when own is given, else "n|"; then nine fields per entry,
	//! every field closed by '|'.
	static std::string gameRankPage(const std::vector<GameRank>& ranks, const GameRank* own);
	//! The game's ranks around the player (reply 613): nine fields per entry; the
	//! last field is left open unless closeLast.
	static std::string gameRankAround(const std::vector<GameRank>& ranks, bool closeLast = true);

	struct Avatar
	{
		std::string id;
		std::string time;
		int state = 0;
	};
	//! The community UI's avatar list payload: "id^time^state" records joined by '|'.
	static std::string avatarList(const std::vector<Avatar>& avatars);
	// The community UI's replies.
	//! A login reply: user id and time stamp, then "gct" and "un" tokens where given.
	static std::string login(const std::string& uid, int timeStamp, const std::string& conditionsTime = std::string(),
		const std::string& userNumber = std::string());
	//! The general conditions: "d|<text>|t|<time stamp>|".
	static std::string conditions(const std::string& text, const std::string& timeStamp);
	//! The user's own profile ("key|value" pairs in the service's order).
	static std::string userInfo(const std::string& number, const std::string& name, const std::string& avatarId,
		int reputation, int totalTrophy);
	//! Another user's avatar id for the name.
	static std::string userPhoto(const std::string& name, const std::string& avatarId);
	//! A picture reply: one character, then the PNG in Base64.
	static std::string picture(int fid, const std::string& png);
	//! A trophy icon: the whole reply is the PNG in Base64.
	static std::string trophyIcon(const std::string& png);

	struct Trophy
	{
		int id = 0;
		std::string name;
		std::string description;
		int points = 0;
		std::string extra;
	};
	//! A trophy list payload: "id^name^description^points^extra" records joined by '|'.
	static std::string trophyList(const std::vector<Trophy>& trophies);
	//! The same list as the whole reply of function fid.
	static std::string trophyList(int fid, const std::vector<Trophy>& trophies);
	/*! A game icon payload: "d|" + the Base64 picture + "|t|" + field 3. The
	screens find the picture's length from field 3 two ways (its value, its
	length): the default "1" satisfies both. */
	static std::string gameIcon(const std::string& base64, const std::string& field3 = "1");

	struct Game
	{
		int productId = 0;
		std::string name;
		int trophies = 0;
	};
	//! A game list: "pid^name^trophies" records, after "n|<name>|" when a name is given.
	static std::string gameList(const std::vector<Game>& games, const std::string& name = std::string());
	//! A reputation: "<reputation>,<bad>,<good>".
	static std::string reputation(double value, int bad, int good, const std::string& name = std::string());
	//! The advertisement feed (an RssWriter document).
	static std::string advertisement(int items = 1);
	//! Standard Base64 with '=' padding.
	static std::string base64(const std::string& bytes);
};

} // namespace kvtest

#endif
