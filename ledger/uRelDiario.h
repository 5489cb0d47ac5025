#pragma once
// TfrRelDiario ("Relatório Diário"): the journal of a company for a period,
// in three models ("Simplificado", "Detalhado", "Normal"), for the fiscal or
// the corporate book, optionally with its branches, cost centres and
// participants, grouped entry types, day, month and year totals and the
// carried-forward line. The consolidated journal (every branch ticked and
// not detailed) is the same screen with another title.
//
// The rows stream from the entry manager (TLancamentoMGR::GetRelatorioDiario)
// into the report: no data set holds them.
//
// Definitive books. With "Nº livro diário:" above 0 the journal is cut into
// volumes of "Quebrar com" pages, numbered on from that number, each between
// its opening and its closing term. Printed or saved to PDF, the volumes go
// into the book register (TControleLivroDiario) in one transaction: a period
// already in a registered book, or a number already used, is refused before
// anything is printed; a preview records nothing. The number offered is the
// one after the last registered book of the company.

#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"

#include "ledger/RelatoriosDiario.h"
#include "platform/accounting/TControleLivroDiario.h"
#include "platform/report/ReportEngine.h"

#include <QElapsedTimer>
#include <QList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace zorv {

class TEdit_Numerico_Padrao_QZM;
class TLancamentoMGR;
class TRadioGroup_Padrao_QZM;
class FonteDiarioTela;

class TfrRelDiario : public TfrRelatorio_Padrao_Empresa_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelDiario(QWidget *parent = nullptr);
    ~TfrRelDiario() override;

    // --- overrides --------------------------------------------------------------------
    void spPreviaImpressaoClick(QObject *sender) override;
    ReportDefinition GetDefinicaoRelatorio() override;
    QString GetNomeArquivoPDF() override;
    QString getTituloRelatorio() override;
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;
    void setAfterExportPrint_Preview() override;
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void spFiliaisClick() override;

    // --- handlers ----------------------------------------------------------------------
    // Starts the stopwatch whose time the screen shows after the print.
    void pLigaCronometro();
    void ckCCClick();
    void ckChaveClick();
    void ckTransacaoClick();

    // The options the template is laid out for.
    OpcoesModeloDiario OpcoesModelo() const;
    // The entry types ticked, as the journal takes them.
    QString GrupoTipoLancamento() const;
    // The volumes of the last output (definitive or not).
    const QList<TControleLivroDiario::Volume> &Volumes() const { return m_volumes; }
    TLancamentoMGR *LancamentoDAO() const { return FLancamentoDAO; }
    // The book number typed ("1.234" is 1234).
    int NumeroLivro() const;
    int QuebraPagina() const;

    // --- controls ---------------------------------------------------------------------
    TRadioGroup_Padrao_QZM *rgModelo = nullptr;
    QCheckBox *ckTotDia = nullptr, *ckTotMes = nullptr, *ckTotAno = nullptr;
    QCheckBox *ckLote = nullptr, *ckChave = nullptr, *ckNroDoc = nullptr;
    QCheckBox *ckFilial = nullptr, *ckCC = nullptr, *ckDestacarFiliais = nullptr, *ckDetalharParticipante = nullptr,
              *ckTracosData = nullptr, *ckContabilizacaoTitulo = nullptr, *ckTransacao = nullptr,
              *ckLinhaTransporte = nullptr;
    TRadioGroup_Padrao_QZM *rgImpContaCC = nullptr;
    QListWidget *clAgrupaTipoLancamento = nullptr;
    QLineEdit *edNumLivDia = nullptr;
    QLineEdit *edQuebraPagina = nullptr;
    QLabel *lbTempo = nullptr;

protected:
    void FormCreate() override;
    void FormClose() override;

private:
    void montaPainelOpcoes();
    void montaPainelTermos();
    void carregaGruposTipo();
    void ofereceNumeroLivro();
    void ouveVolume(const ReportVolume &v);
    bool consolidado() const;

    TLancamentoMGR *FLancamentoDAO = nullptr;
    std::unique_ptr<FonteDiarioTela> m_fonte;
    DadosTermoLivro m_dadosTermo;
    QString m_termoAbertura, m_termoEncerramento;
    QList<TControleLivroDiario::Volume> m_volumes;
    int m_livroDaSaida = 0;
    QElapsedTimer m_cronometro;
};

void uRelDiario_Initialization();
void uRelDiario_Finalization();

} // namespace zorv
