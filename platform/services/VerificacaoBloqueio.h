#pragma once
// The entry-lock question as the core asks it. A screen's lock component
// (TBloqueioLancamento_QZM, bound to the screen's edits) answers it; a
// manager that checks locks on the way takes the answerer, not the screen.

#include <QDate>
#include <QList>
#include <QString>

namespace zorv {

// The maker's systems (TSISTEMA).
enum TTipoSistema : int { tsNenhum = 0, tsFolha = 2, tsFiscal = 3, tsZorvanta = 4 };
// Where a lock found is reported.
enum TTipoMensagemBloqueio : int { tmbMensagem = 0, tmbInconsistencia = 1 };
// Why the work is locked.
enum TMotivoBloqueio : int { mbNenhum = 0, mbPeriodoBloqueado = 1, mbZeramento = 4 };

// The question every form of Execute asks.
struct TVerificacaoBloqueio {
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;            // null: the initial date
    QString tela;               // empty: the component's Tela()
    int usuario = 0;            // 0: the component's user
    int sistema = -1;           // < 0: the component's Sistema
    QList<int> contas;          // empty: any account (see somenteGerais)
    QList<int> participantes;   // the work's participants
    int participante = -1;      // when participantes is empty: -1 any, 0 none
    bool somenteGerais = false; // only locks that cover every account and participant
    bool mostrarEmpresa = false;
};

// Answers whether the work is locked, and says why.
class TVerificadorBloqueio {
public:
    virtual ~TVerificadorBloqueio() = default;
    // Whether the answerer tells the user itself when it finds a lock.
    virtual bool ShowMessages() const = 0;
    virtual void SetShowMessages(bool on) = 0;
    // True when the work is locked; MensagemBloqueio() then says why.
    virtual bool Verificar(const TVerificacaoBloqueio &pergunta) = 0;
    virtual QString MensagemBloqueio() const = 0;
};

} // namespace zorv
