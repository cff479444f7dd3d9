#ifndef GAME_NET_QUILLONMANAGER_H_INCLUDED
#define GAME_NET_QUILLONMANAGER_H_INCLUDED

//! The bridge to the online services.
class QuillonManager
{
public:
	//! Becomes the singleton.
	QuillonManager();
	~QuillonManager();

	void Update(int dt) { Elapsed += dt; }
	void SendKeepAlive() { ++KeepAlives; }

	int Elapsed = 0;
	int KeepAlives = 0;
	//! Set while an error box page is shown: the menus push no other page then.
	bool ErrorBoxShown = false;

	static QuillonManager* Singleton;
};

#endif
