#ifndef KV_TOOLS_CONTENT_CONTENTPACK_H_INCLUDED
#define KV_TOOLS_CONTENT_CONTENTPACK_H_INCLUDED

// The game's content folder: the resource table ("data/Res.array") with every
// resource the game asks for by id or by name, the files it lists, and the
// save file's defaults ("SaveGame.bin"). The same every time it is made.
//
// Each kind of content is one function of ContentPack that adds its files
// with add (an id in the table's free places) or at (a fixed id); adding a
// record is a line in the function of its kind, adding a kind one function
// called from the constructor.

#include <string>
#include <vector>

namespace kvcontent
{

// ids the game asks for by number
constexpr int IntroMovieId = 344;
constexpr int DefaultFontId = 412;
//! the font of every text while the language is Japanese or Russian
constexpr int AsianFontId = 413;
constexpr int FlowId = 1619;
constexpr int TrophiesId = 2638;
//! the front end's music; the sounds of "data/audio/sfx" follow it, with
//! consecutive ids as the sound manager needs them
constexpr int MenuMusicId = 3131;
constexpr int ClickSoundId = 3132;
constexpr int SelectSoundId = 3133;
constexpr int MenuMovieId = 3151;

//! The application flow's states, in order.
enum FlowState
{
	PreloadingState,
	IntroMovieState,
	MainMenuState,
	LoadingState,
	LevelState
};

// paths of the files the tests look at
extern const char* const ResourceTablePath;
extern const char* const SaveFilePath;
extern const char* const LogoPath;
extern const char* const IntroMoviePath;
extern const char* const FlowPath;
extern const char* const MenuMoviePath;
//! The folder of the first level's geometry.
extern const char* const FirstLevelFolder;

//! The save file's defaults: English, no game in progress.
std::string defaultSave();

class ContentPack
{
public:
	struct File
	{
		std::string path;
		std::string bytes;
		//! its resource id; -1 for a file outside the table
		int id;
	};

	//! Makes every file.
	ContentPack();

	//! In the order they are written: the resource table, the listed files by
	//! id, then the files outside the table.
	const std::vector<File>& files() const { return Files; }
	//! The bytes of the file at path; null when the pack has none.
	const std::string* find(const std::string& path) const;
	//! Writes every file below folder, making the folders it needs; false, with
	//! the reason in error, when one cannot be written.
	bool write(const std::string& folder, std::string* error = nullptr) const;

private:
	void logo();
	void introMovie();
	void flow();
	void strings();
	void fonts();
	void sounds();
	void menuMovie();
	void trophies();
	void firstLevel();
	void saveFile();

	//! A file in the table at the next free id.
	void add(const std::string& path, const std::string& bytes);
	//! A file in the table at a fixed id.
	void at(int id, const std::string& path, const std::string& bytes);
	//! A file outside the table.
	void file(const std::string& path, const std::string& bytes);
	//! Gives the free files their ids and writes the table.
	void finish();

	std::vector<File> Files;
	//! what makes the pack unwritable (two files at one id or short name)
	std::string Problem;
};

} // namespace kvcontent

#endif
