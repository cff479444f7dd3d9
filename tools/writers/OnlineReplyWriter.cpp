#include "tools/writers/OnlineReplyWriter.h"

#include "tools/writers/RssWriter.h"

#include <cstdio>

namespace kvtest
{

std::string OnlineReplyWriter::success(int fid, const std::string& payload, char kind)
{
	return std::string(1, kind) + "|" + std::to_string(fid) + "|r|s|" + payload;
}

std::string OnlineReplyWriter::failure(int fid, int code)
{
	return "f|" + std::to_string(fid) + "|r|e|" + std::to_string(code) + "|";
}

std::string OnlineReplyWriter::join(const std::vector<std::string>& parts, char separator)
{
	std::string s;
	for (size_t i = 0; i < parts.size(); ++i)
	{
		if (i)
			s += separator;
		s += parts[i];
	}
	return s;
}

namespace
{
std::string listHead(size_t records, long long count)
{
	return "x|" + std::to_string(count < 0 ? static_cast<long long>(records) : count) + "|y|";
}
} // namespace

std::string OnlineReplyWriter::friendList(const std::vector<Friend>& friends, long long count)
{
	std::string s = listHead(friends.size(), count);
	for (const Friend& f : friends)
		s += join({f.number, f.name, f.country, f.reputation, std::to_string(f.totalTrophyScore),
				  std::to_string(f.state), f.currentGame, std::to_string(f.trophy), f.language, f.avatarKey,
				  f.avatarLastUpdate},
				 '^') +
			"|";
	return s;
}

std::string OnlineReplyWriter::messageCounts(const int (&counts)[6][3])
{
	std::string s;
	for (const auto& row : counts)
		s += "x^" + std::to_string(row[0]) + "^" + std::to_string(row[1]) + "^" + std::to_string(row[2]) + "|";
	return s;
}

std::string OnlineReplyWriter::receivedHeaders(const std::vector<Header>& headers, long long count)
{
	std::string s = listHead(headers.size(), count);
	for (const Header& h : headers)
		s += join({std::to_string(h.id), std::to_string(h.type), h.title, h.sender, h.senderNumber, h.created,
				  std::to_string(h.read)},
				 '^') +
			"|";
	return s;
}

std::string OnlineReplyWriter::sentHeaders(const std::vector<Header>& headers, long long count)
{
	std::string s = listHead(headers.size(), count);
	for (const Header& h : headers)
		s += join({std::to_string(h.id), h.title, h.destinationNumbers, h.destinationNames, h.created}, '^') + "|";
	return s;
}

std::string OnlineReplyWriter::communitySentHeaders(const std::vector<Header>& headers, long long count)
{
	std::string s = listHead(headers.size(), count);
	for (const Header& h : headers)
		s += join({std::to_string(h.id), h.title, h.senderNumber, h.sender, h.created, std::to_string(h.read)}, '^') +
			"|";
	return s;
}

std::string OnlineReplyWriter::rankPage(const std::vector<Rank>& ranks, bool withOwn, int ownPosition,
	const std::string& ownCountry, int ownScore)
{
	std::string s = withOwn ? "y|" + std::to_string(ownPosition) + "|x|" + ownCountry + "|" + std::to_string(ownScore) + "|"
							: std::string("n|");
	for (const Rank& r : ranks)
		s += std::to_string(r.position) + "|" + r.name + "|" + r.country + "|" + std::to_string(r.score) + "|";
	return s;
}

std::string OnlineReplyWriter::rankAround(const std::vector<Rank>& ranks)
{
	std::string s;
	for (const Rank& r : ranks)
		s += std::to_string(r.position) + "|" + r.name + "|" + std::to_string(r.score) + "|";
	return s;
}

namespace
{
std::string gameRankFields(const OnlineReplyWriter::GameRank& r)
{
	return std::to_string(r.rank) + "|" + r.name + "|" + std::to_string(r.matches) + "|" + std::to_string(r.kills) + "|" +
		std::to_string(r.deaths) + "|" + std::to_string(r.headshots) + "|" + std::to_string(r.efficiency) + "|" +
		std::to_string(r.points) + "|" + std::to_string(r.variation);
}
} // namespace

std::string OnlineReplyWriter::gameRankPage(const std::vector<GameRank>& ranks, const GameRank* own)
{
	std::string s = "n|";
	if (own)
	{
		s = "y|" + std::to_string(own->rank) + "|x|";
		for (int v : {own->matches, own->kills, own->deaths, own->headshots, own->efficiency, own->points, own->variation})
			s += std::to_string(v) + "|";
	}
	for (const GameRank& r : ranks)
		s += gameRankFields(r) + "|";
	return s;
}

std::string OnlineReplyWriter::gameRankAround(const std::vector<GameRank>& ranks, bool closeLast)
{
	std::string s;
	for (size_t i = 0; i < ranks.size(); ++i)
	{
		s += gameRankFields(ranks[i]);
		if (closeLast || i + 1 < ranks.size())
			s += "|";
	}
	return s;
}

std::string OnlineReplyWriter::avatarList(const std::vector<Avatar>& avatars)
{
	std::vector<std::string> records;
	for (const Avatar& a : avatars)
		records.push_back(a.id + "^" + a.time + "^" + std::to_string(a.state));
	return join(records);
}

std::string OnlineReplyWriter::trophyList(const std::vector<Trophy>& trophies)
{
	std::vector<std::string> records;
	for (const Trophy& t : trophies)
		records.push_back(
			join({std::to_string(t.id), t.name, t.description, std::to_string(t.points), t.extra}, '^'));
	return join(records);
}

std::string OnlineReplyWriter::login(const std::string& uid, int timeStamp, const std::string& conditionsTime,
	const std::string& userNumber)
{
	std::string payload = "u|" + uid + "|t|" + std::to_string(timeStamp) + "|";
	if (!conditionsTime.empty())
		payload += "gct|" + conditionsTime + "|";
	if (!userNumber.empty())
		payload += "un|" + userNumber + "|";
	return success(15, payload);
}

std::string OnlineReplyWriter::conditions(const std::string& text, const std::string& timeStamp)
{
	return success(98, "d|" + text + "|t|" + timeStamp + "|");
}

std::string OnlineReplyWriter::userInfo(const std::string& number, const std::string& name,
	const std::string& avatarId, int reputation, int totalTrophy)
{
	return success(81, join({"un", number, "n", name, "e", name + "@mail.test", "ef", "0", "c", "US", "a", avatarId,
						   "at", "1", "r", std::to_string(reputation), "fn", "F", "ln", "L", "s", "0", "b", "2000",
						   "o", "5", "tt", std::to_string(totalTrophy)}) +
			"|");
}

std::string OnlineReplyWriter::userPhoto(const std::string& name, const std::string& avatarId)
{
	return success(70, "n|" + name + "|a|" + avatarId + "|t|1|");
}

std::string OnlineReplyWriter::picture(int fid, const std::string& png) { return success(fid, "d" + base64(png)); }


std::string OnlineReplyWriter::trophyIcon(const std::string& png) { return success(84, base64(png)); }

std::string OnlineReplyWriter::trophyList(int fid, const std::vector<Trophy>& trophies)
{
	return success(fid, trophyList(trophies));
}

std::string OnlineReplyWriter::gameIcon(const std::string& base64, const std::string& field3)
{
	return "d|" + base64 + "|t|" + field3;
}

std::string OnlineReplyWriter::gameList(const std::vector<Game>& games, const std::string& name)
{
	std::vector<std::string> records;
	for (const Game& g : games)
		records.push_back(join({std::to_string(g.productId), g.name, std::to_string(g.trophies)}, '^'));
	return success(63, (name.empty() ? std::string() : "n|" + name + "|") + join(records));
}

std::string OnlineReplyWriter::reputation(double value, int bad, int good, const std::string& name)
{
	char number[32];
	std::snprintf(number, sizeof(number), "%g", value);
	return success(67, (name.empty() ? std::string() : "n|" + name + "|") + number + "," + std::to_string(bad) + "," +
			std::to_string(good) + "|");
}

std::string OnlineReplyWriter::advertisement(int items)
{
	RssWriter feed;
	feed.items = items;
	return success(88, feed.build());
}

std::string OnlineReplyWriter::base64(const std::string& bytes)
{
	static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	size_t i = 0;
	for (; i + 2 < bytes.size(); i += 3)
	{
		const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
			static_cast<unsigned char>(bytes[i + 2]);
		for (int k = 3; k >= 0; --k)
			out += alphabet[(v >> (6 * k)) & 63];
	}
	if (i < bytes.size())
	{
		unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
		if (i + 1 < bytes.size())
			v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
		out += alphabet[(v >> 18) & 63];
		out += alphabet[(v >> 12) & 63];
		out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
		out += '=';
	}
	return out;
}

} // namespace kvtest
