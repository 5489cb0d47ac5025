#pragma once
// The settings a report screen keeps per company (TCONFIG_RELATORIOS, keyed
// by the screen's class name and the company): the first page number of its
// next print, whether pages are numbered as sheets and printed front and
// back, the orientation and how negative amounts are written.
//
//     TConfigRelatoriosMGR mgr(this);
//     if (mgr.SelectConfig(QStringLiteral("TfrRelRazao"), empresa)) {
//         mgr.Config().SetPAGINICONREL(15);
//         mgr.Commit();
//     }
//
// Settings are the user's preference, not figures: the last session to
// commit them wins (Commit writes the whole row in one statement).

#include <QString>

class QObject;

namespace zorv {

class Connection;

// One row of TCONFIG_RELATORIOS.
class TCONFIG_RELATORIOS {
public:
    QString GetCLASSE() const { return m_classe; }
    int GetCODEMP() const { return m_empresa; }
    int GetPAGINICONREL() const { return m_paginaInicial; }
    bool GetFOLHA() const { return m_folha; }
    bool GetFRENTEVERSO() const { return m_frenteVerso; }
    int GetORIENTACAO() const { return m_orientacao; }
    int GetSINAIS() const { return m_sinais; }

    void SetCLASSE(const QString &classe) { m_classe = classe; }
    void SetCODEMP(int empresa) { m_empresa = empresa; }
    // The first page number of the next print (1 at least).
    void SetPAGINICONREL(int pagina) { m_paginaInicial = pagina > 0 ? pagina : 1; }
    void SetFOLHA(bool folha) { m_folha = folha; }
    void SetFRENTEVERSO(bool frenteVerso) { m_frenteVerso = frenteVerso; }
    // -1 the template's, 0 portrait, 1 landscape.
    void SetORIENTACAO(int orientacao) { m_orientacao = orientacao >= -1 && orientacao <= 1 ? orientacao : -1; }
    // 0 "-1,00", 1 "1,00-", 2 "(1,00)".
    void SetSINAIS(int sinais) { m_sinais = sinais >= 0 && sinais <= 3 ? sinais : 0; }

private:
    QString m_classe;
    int m_empresa = 0;
    int m_paginaInicial = 1;
    bool m_folha = false;
    bool m_frenteVerso = false;
    int m_orientacao = -1;
    int m_sinais = 0;
};

class TConfigRelatoriosMGR {
public:
    // Works on the owner's connection (ConexaoDoDono).
    explicit TConfigRelatoriosMGR(QObject *owner);
    explicit TConfigRelatoriosMGR(Connection &c) : m_c(&c) {}

    // Loads the settings of the screen class for the company; answers
    // whether they were saved (otherwise Config() holds the defaults, keyed
    // to them, ready to be committed).
    bool SelectConfig(const QString &classe, int empresa);
    TCONFIG_RELATORIOS &Config() { return m_config; }
    const TCONFIG_RELATORIOS &Config() const { return m_config; }
    // Saves Config() (inserted, or replacing the saved row).
    void Commit();

private:
    Connection *m_c = nullptr;
    TCONFIG_RELATORIOS m_config;
};

} // namespace zorv
