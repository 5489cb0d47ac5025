#pragma once
// Doubles of the complement screens the entry screen opens by class name
// while their subsystems are not built: TfrLancamentoY570,
// TfrLancamentoCarneLeao, TfrLancamentoProdutorRuralZorvanta,
// TfrMetodoEquivalenciaPatrimonial, TfrLancamentoIncorporadoras and
// TfrLancamentoDESIF. They behave as those screens must towards their opener
// (platform/accounting/ComplementosLancamento.h):
//
// - the side-bound ones (Y570, Carnê-Leão, real estate, DES-IF) take the
//   manager list [0] the side's manager, [1] the entry manager, read the
//   value record the opener filled, and (except Y570, always the credit side)
//   filter the side's manager with complemento::FiltroLado;
// - equity method and rural producer take the entry screen's parameter array
//   (complemento::kPar*) and find their manager among the entry manager's
//   aggregates (complemento::Agregado);
// - on opening they propose what the real screen proposes: Y570 the entry
//   value as the withheld amount (BDVLRIR) of a new credit row; Carnê-Leão
//   the given participant (BDCODTER) when the side has no row; equity method
//   the investee participant (BDCODTER) of the debit side when the debit
//   account is an equity-method account with a participant, else of the
//   credit side under the same test;
// - they edit only the side's row, in memory: the entry manager posts it;
// - on closing they refuse with the real texts (real estate: development or
//   unit missing; rural producer: no row) and write back through the owner's
//   IRecebeComplementos (real estate: development, unit, acquirer, contract;
//   rural producer: copy switch, value, ComplementoProdutorRuralFechado);
// - read-only (complemento::SomenteLeitura): no proposal, no edit, no refusal.
//
// Each opening is recorded in a journal (DiarioComplementos) that the tests
// read: the class, the side, a copy of the record, the order of openings.
// What a double does is scripted per class (RoteiroComplemento).
//
// Use:
//   ComplementosDuplos duplos;                 // registers the six names
//   duplos.roteiro("TfrLancamentoDESIF").campos = {{"BDCODTARBAN", 12}};
//   ... the entry screen opens a double ...
//   TfrComplementoDuplo *tela = duplos.aberta();   // the one open now
//   ASSERT_TRUE(tela->Fecha());                     // edits, writes back, closes
//   EXPECT_EQ(duplos.ordem(), QStringList{"TfrLancamentoDESIF D"});
// The registrar unregisters the names it registered when it goes; a name
// already registered (a real screen) is left alone and not doubled.

#include "platform/accounting/ComplementosLancamento.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zorv {


namespace teste {

class TfrComplementoDuplo;

// The six class names the doubles stand for.
QStringList NomesComplementosDuplos();

// What a double does, set by the test for its class before it opens.
struct RoteiroComplemento {
    // Fields written into the side's row on Fecha() (appended when the side
    // has no row; the key columns BDCODEMP, BDCHAVE and BDDEBCRE are filled
    // from the record). Empty: the row is left as proposed.
    QVariantMap campos;
    // Called on Fecha() after the fields, for anything else (may be empty).
    std::function<void(TfrComplementoDuplo &)> edicao;
    // Real estate: the unit found sets the acquirer and contract at once
    // (when unidade > 0 and the account is controlled by unit); development
    // and unit are written to the row (the unit only for such an account).
    int empreendimento = 0;
    int unidade = 0;
    QString adquirente;
    QString contrato;
    // Rural producer: the switch "Copiar lançamento para parceiros com
    // contrato de exploração" and the field edVALORORIGINAL.
    bool copiar = false;
    Currency valorOriginal;
    // Rural producer: whether the entry has an account that requires its data
    // (the refusal applies only then).
    bool exigeProdutorRural = true;
    // Close as soon as shown (queued on the event loop): for chains a test
    // does not want to close by hand.
    bool fechaAoAbrir = false;
};

// One opening, as the double received it.
struct AberturaComplemento {
    QString classe;
    int lado = -1;               // 0 debit, 1 credit, -1 none (equity method, rural producer)
    int empresa = 0;
    qint64 chave = 0;
    int conta = 0;               // the side's account (Y570: the credit account)
    bool somenteLeitura = false;
    bool temGerenteLado = false; // found its manager (list [0] or the aggregate)
    bool temLancamento = false;  // list [1] / parameter [0] is the entry manager
    QString filtro;              // the filter it set on its manager
    int linhasLadoAoAbrir = 0;   // rows of its side when it opened
    // Copy of the record read (the one of its class is filled).
    std::optional<TY570Values> y570;
    std::optional<TRASValues> ras;
    std::optional<TIncorpValues> incorp;
    std::optional<TDESIFValues> desif;
    std::optional<TValuesAgregados> carneLeao;
    // Real estate: the development edit is enabled when the account is
    // controlled by development or unit, the unit edit only by unit.
    bool empreendimentoHabilitado = false;
    bool unidadeHabilitada = false;
    // Equity method: the participant proposed (0 none).
    int participanteProposto = 0;
    // Filled as it goes.
    QStringList recusas;         // refusal texts shown on Fecha()
    bool fechada = false;
};

// The journal of openings (one per test process; ComplementosDuplos clears it).
class DiarioComplementos {
public:
    static DiarioComplementos &instancia();
    std::vector<AberturaComplemento> aberturas;
    // "Classe D", "Classe C" or "Classe" (no side), in opening order.
    QStringList ordem() const;
    void limpa() { aberturas.clear(); }
};

// A double. The test reaches the open one through ComplementosDuplos::aberta.
class TfrComplementoDuplo : public TfrSimples_QZM {
    Q_OBJECT
public:
    TfrComplementoDuplo(const QString &classe, QObject *dono, QWidget *parent = nullptr);

    QString Classe() const { return m_classe; }
    int Lado() const { return m_lado; }
    bool SomenteLeitura() const { return m_somenteLeitura; }
    TDAOFactory *Gerente() const { return m_gerente; }
    TDAOFactory *Lancamento() const { return m_lancamento; }
    // Index of this opening in the journal.
    int IndiceDiario() const { return m_indice; }
    AberturaComplemento &Registro() const;

    // Applies the class's script (fields, edit, write-backs) and closes.
    // False when the screen refused (the refusal was shown) or is read-only
    // and still open for another reason.
    bool Fecha();
    // Writes fields into the side's row (appends it when missing); false
    // when read-only or without a manager.
    bool GravaLinha(const QVariantMap &campos);
    // Deletes the side's row; false when read-only or there is none.
    bool ExcluiLinha();
    // Rows of the side in the manager now.
    int LinhasLado() const;

protected:
    void SetListaDAO(const QList<TDAOFactory *> &lista) override;
    void SetListaObj(const TListaObj &lista) override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;

private:
    void leLista(const TListaObj &lista);
    void propoe();
    bool posicionaLado();
    QVariantMap chaveLinha() const;

    QString m_classe;
    QPointer<QObject> m_dono;
    QList<TDAOFactory *> m_daos;
    QPointer<TDAOFactory> m_gerente;
    QPointer<TDAOFactory> m_lancamento;
    int m_lado = -1;
    int m_empresa = 0;
    qint64 m_chave = 0;
    bool m_somenteLeitura = false;
    bool m_fechando = false;
    int m_indice = -1;
};

// Registers the six doubles for the life of the object (RAII) and keeps
// their scripts; the journal is cleared on creation.
class ComplementosDuplos {
public:
    // subcontas: also stand for TfrRazaoAuxiliarSubcontas; a real screen
    // registered under that name steps aside for the object's life and is
    // registered again afterwards (tests of one binary run in any order).
    explicit ComplementosDuplos(bool subcontas = false);
    ~ComplementosDuplos();
    ComplementosDuplos(const ComplementosDuplos &) = delete;
    ComplementosDuplos &operator=(const ComplementosDuplos &) = delete;

    // The script of a class (created empty on first use).
    RoteiroComplemento &roteiro(const QString &classe);
    // The double open now (the last opened still open), or null.
    TfrComplementoDuplo *aberta() const;
    // Every opening so far.
    const std::vector<AberturaComplemento> &aberturas() const;
    QStringList ordem() const;
    // Names this registrar registered (a name taken by a real screen is not).
    QStringList registrados() const { return m_registrados; }

    // The script in force (null when no registrar lives).
    static RoteiroComplemento *RoteiroDe(const QString &classe);

private:
    QStringList m_registrados;
    std::optional<RegisteredClass> m_afastada;   // the real screen set aside
    std::map<QString, RoteiroComplemento> m_roteiros;
};

} // namespace teste
} // namespace zorv
