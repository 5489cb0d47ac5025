#pragma once
// What the chart and the cost-centre mapping engines share: the run
// (progress window, reading, storing in one transaction, the inconsistency
// list, the linking screen), the field checks with their messages, the
// reading of a ";" file through a column layout and the opening of the
// older line's table. Each engine keeps its own differences (fields,
// captions, table, ordering, kinds) in its overrides.
//
// Messages of a rejected field: a prefix, the caption in double quotes, a
// suffix. The prefix is "Linha <n> do arquivo, campo " for a file and
// "Conta <code> do plano <target plan>, campo " for the older line; the
// duplicate-code warning and the truncation notice always take the file's
// prefix (with the account code in place of the line for the older line).
//
// A failure of the run itself (a missing table, an unreadable file, a row
// the database refuses) is an error line of the list: nothing is stored
// then, the list opens and the linking screen still opens.

#include "platform/migracao/MigracaoTipos.h"
#include "platform/services/TIntegracao_Padrao_MGR.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zorv {

class Connection;
class TInconsistencias_QZM;
class TfrStatusProcesso;
class TGeradorDeParaMgr;
class TTabelaLinhaAntiga;

// The text or the number an edit of a screen holds (a code-search edit, a
// line edit; anything with a "text" property). Empty for a null edit.
QString IntegracaoDeParaTextoEdit(const QObject *edit);
// The edit's text as an integer, or nothing when the edit is null or its
// text is not one.
std::optional<int> IntegracaoDeParaInteiroEdit(const QObject *edit);

class TIntegracaoDeParaComum : public TIntegracao_Padrao_MGR {
    Q_OBJECT
public:
    explicit TIntegracaoDeParaComum(QObject *owner = nullptr);
    ~TIntegracaoDeParaComum() override;

    // Clears the edit references (the screen sets them again).
    virtual void Inicializa();
    void SetOwner(QObject *owner);
    QObject *Owner() const { return m_owner; }

    using TIntegracao_Padrao_MGR::SetArquivo;
    // The edit holding the name of the ";" file (or spreadsheet).
    void SetArquivo(QObject *edit) { FedArquivo = edit; }
    void setTipo(TTipoIntegracaoDePara tipo) { FTipo = tipo; }
    TTipoIntegracaoDePara Tipo() const { return FTipo; }

    // The connection of the run; the host's when none is set.
    void SetConexao(Connection *c) { m_conexao = c; }
    // false: the linking screen is not opened (tests count the calls).
    void SetAbreVinculo(bool abre) { m_abreVinculo = abre; }
    // How many times the linking screen was asked for.
    int VinculosChamados() const { return m_vinculosChamados; }

    // Reads the source into the mapping table (once per pair), shows the
    // list when it holds an error or a warning and opens the linking screen.
    void Execute();
    // Opens the linking screen with [plan edit, preparation edit, FTipo].
    void ChamaPreparacaoTreeeView();

    // The list of the last run (owned by the engine), null before a run.
    TInconsistencias_QZM *Inconsistencias() const { return m_lista; }

    // The edits the screen hands over (not owned).
    QPointer<QObject> FedPreparacao;
    QPointer<QObject> FedCaminho;
    QPointer<QObject> FedGerador;
    QPointer<QObject> FedArquivo;
    TTipoIntegracaoDePara FTipo = tiPrismo;

protected:
    // The framework's Executa runs the same import.
    void Exporta() override { Execute(); }

    // ---- each engine's differences -------------------------------------------
    virtual QObject *EditPlano() const = 0;        // the target plan
    virtual QObject *EditPlanoPrismo() const = 0;  // the older line's plan number
    virtual QString NomeTelaVinculo() const = 0;
    virtual QString PrefixoTabelaPrismo() const = 0;    // "TPLA" / "TPCC"
    virtual QString MensagemTabelaVazia() const = 0;
    // The layout captions read from a file, in the order MontaDados takes them.
    virtual QStringList CamposGerador() const = 0;
    // The manager of the engine's layouts (chart or cost-centre), owned by the caller.
    virtual std::unique_ptr<TGeradorDeParaMgr> CriaDAOGerador() const = 0;
    // Mapping manager of the run.
    virtual void CriaDestino(int plano, int preparacao) = 0;
    virtual void LiberaDestino() = 0;
    virtual bool ExistePreparacaoDestino(const QString &plano, const QString &preparacao) = 0;
    virtual void GravaDestino() = 0;   // one transaction
    virtual int PendentesDestino() const = 0;
    // Reads the older line's table (opened, not empty).
    virtual void LeTabelaPrismo(TTabelaLinhaAntiga &tabela) = 0;
    // Validates and appends one source row.
    virtual void MontaDadosTextos(const QStringList &textos, int linha, TTipoIntegracaoDePara tipo) = 0;

    // ---- shared checks -------------------------------------------------------
    // The integer form: with `aceitos`, valid when in the list; without,
    // valid when a well-formed integer above 0 (a code). Invalid: -1, and a
    // warning when mandatory (the row flag falls). "Código" also checks
    // and records duplicates.
    int ValidaCampo(const QString &texto, const QString &campo, bool obrigatorio, const QList<int> *aceitos,
                    int linha, TTipoIntegracaoDePara tipo);
    // The text form: trimmed; longer than maximo: the truncation notice and
    // the text cut; empty and mandatory: a warning (the row flag falls);
    // empty and optional: "".
    QString ValidaCampo(const QString &texto, const QString &campo, bool obrigatorio, int maximo, int linha,
                        TTipoIntegracaoDePara tipo);
    QString Prefixo(int linha, TTipoIntegracaoDePara tipo) const;
    QString PrefixoArquivo(int linha) const;
    void IniciaLinha() { m_linhaOk = true; }
    bool LinhaOk() const { return m_linhaOk; }
    int CodigoPlano() const { return m_plano; }
    TInconsistencias_QZM *Lista() const { return m_lista; }
    TfrStatusProcesso *Status() const { return m_status.get(); }
    // The progress window of the run (TfrStatusProcesso's kinds).
    void SetCriaBarra(int tipo);
    Connection &Conexao() const;
    bool Cancelado() const;

private:
    void ImportacaoByPrismo();
    void ImportacaoByGerador();

    QPointer<QObject> m_owner;
    Connection *m_conexao = nullptr;
    bool m_abreVinculo = true;
    bool FImportou = false;
    int m_vinculosChamados = 0;
    int m_plano = 0;
    bool m_linhaOk = true;
    QSet<int> FCodigosExistentes;
    TInconsistencias_QZM *m_lista = nullptr;
    std::unique_ptr<TfrStatusProcesso> m_status;
};

} // namespace zorv
