#pragma once
// What the migration of another system's books shares between its screens,
// engines and runners: where a chart or cost-centre mapping reads its
// source, and the options of a migration run as the definition screen
// gives them.

#include <QDate>
#include <QString>

namespace zorv {

// Where a mapping preparation or a migration reads its source.
enum TTipoIntegracaoDePara : int {
    tiPrismo = 0,   // the older product line's tables, in a folder
    tiGerador = 1,  // another system's file, read through a stored layout
};

// The options of one migration run, filled by the definition screen from
// its controls (InicializaVariaveis first) and read by the runners and the
// migration handler.
struct TParametrosTela {
    void InicializaVariaveis() { *this = TParametrosTela(); }

    int CodPlanoOnline = 0;    // chart-configuration plan of the definition
    int CodPlanoContas = 0;    // chart of that plan
    int CodMigracao = 0;       // the definition's code (BDCODIGO)
    TTipoIntegracaoDePara Migracao = tiPrismo;
    QDate MigrarPartirDe;      // first entry date migrated
    int DeParaPlanoContas = 0; // chart mapping preparation (BDCODPREP)
    bool UtilizarCC = false;
    int PlanoCentro = 0;       // cost-centre plan the companies must use
    int DeParaCC = 0;          // cost-centre mapping preparation
    // The older line.
    QString DirEmpZorvanta;
    bool ImpClientesTolvena = false;
    bool ImpFornecedorTolvena = false;
    QString DirBaseTolvena;
    bool SomentePartAtivos = false;
    bool ContabilizarFilalMatriz = false;
    bool ImplantarSaldoAnterior = false;
    int CodHistorico = 0;      // history of the opening-balance entries
    QString Complemento;       // their complement
    // Other systems.
    int CodGerador = 0;        // spreadsheet layout (ZORV_TCONFIG_IMP_LANC_PLAN)
    QString Arquivo;           // spreadsheet
    // Both.
    bool ImportarComDiferenca = false;
    bool CompararLancamentos = false;
    bool LancComParticipanes = false;
    bool LancSemCCNexil = false;
    int CodUsuario = 0;        // who runs it (the run rows' BDCODUSUARIO)
};

} // namespace zorv
