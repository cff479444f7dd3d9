#include "tools/writers/OnlineReplyWriter.h"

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

std::string OnlineReplyWriter::gameList(const std::vector<std::pair<int, std::string>>& games, const std::vector<int>& trophies)
{
	std::vector<std::string> records;
	for (size_t i = 0; i < games.size(); ++i)
		records.push_back(std::to_string(games[i].first) + "^" + games[i].second + "^" +
			std::to_string(i < trophies.size() ? trophies[i] : 0));
	return join(records);
}

std::string OnlineReplyWriter::gameIcon(const std::string& base64, const std::string& tail)
{
	return "i|" + base64 + "|t|" + tail;
}

} // namespace kvtest
