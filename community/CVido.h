#ifndef VIDO_CVIDO_H_INCLUDED
#define VIDO_CVIDO_H_INCLUDED

// The root of the community UI: the full-screen application that the game
// opens on top of itself. It owns the UI's resources; the most recently
// constructed root is reachable through g_pVidoInstance.

#include <vector>

namespace vido
{
class CVidoResourceManager;
}

class CVido
{
public:
	CVido(void* arg1, void* arg2, void* arg3, int language, char* deviceText, bool leaderboard);
	virtual ~CVido();

	vido::CVidoResourceManager* GetResourceManager() const { return m_resourceManager; }

	//! Whether the UI opens on a game invitation.
	void SetInviteToPlay(bool invite) { m_inviteToPlay = invite; }
	bool IsInviteToPlay() const { return m_inviteToPlay; }
	//! One frame of the UI inside a begun 2D pass; non-zero once it has finished.
	int Update();
	//! Asks the UI to finish at its next frame.
	void Close() { m_closing = true; }
	//! A touch point for the screens (unrotated), and whether the finger is down.
	void handleTouch(float x, float y, bool pressed);
	int GetFrameCount() const { return m_frames; }
	int GetTouchCount() const { return m_touches; }

	//! Records a won trophy for the community services.
	static void NotifyTrophy(int index);
	static const std::vector<int>& NotifiedTrophies();
	//! The account bound to the trophy file; null when none.
	static const char* ReadTrophyAccount();
	//! The trophy flags stored for an account (one byte per trophy) and how many
	//! there are; null when none.
	static const unsigned char* LoadTrophyData(const char* account, int* count = nullptr);
	//! Binds the trophy file to an account with these flags (null account: none).
	static void StoreTrophyData(const char* account, const unsigned char* flags, int count);

private:
	CVido(const CVido&) = delete;
	CVido& operator=(const CVido&) = delete;

	vido::CVidoResourceManager* m_resourceManager;
	bool m_inviteToPlay = false;
	bool m_closing = false;
	int m_frames = 0;
	int m_touches = 0;
};

extern CVido* g_pVidoInstance;

#endif
