#ifndef VIDO_CVIDO_H_INCLUDED
#define VIDO_CVIDO_H_INCLUDED

// The root of the community UI: the full-screen application that the game
// opens on top of itself. It owns the UI's resources; the most recently
// constructed root is reachable through g_pVidoInstance.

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

private:
	CVido(const CVido&) = delete;
	CVido& operator=(const CVido&) = delete;

	vido::CVidoResourceManager* m_resourceManager;
};

extern CVido* g_pVidoInstance;

#endif
