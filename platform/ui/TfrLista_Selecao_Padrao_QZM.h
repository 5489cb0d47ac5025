#pragma once
// TfrLista_Selecao_Padrao_QZM: a window that lists rows, each with a tick,
// for the user to choose several codes (companies, properties, ...).
//
//     auto *lista = new TfrLista_Selecao_Padrao_QZM(this);
//     lista->SetTitulo("Seleção de imóveis");
//     lista->CarregaSQL("SELECT BDCODIMOVRUR \"Código\", BDNOMIMOVRUR \"Nome\" FROM ... WHERE BDCODEMP = ?", {emp});
//     lista->MarcaCodigos(filtroAtual);                 // "1,5,7" or a list
//     lista->Executa([this](TfrLista_Selecao_Padrao_QZM &l) {
//         if (l.ModalResult() == mrOk) filtro = l.GetCodigosMarcadosTexto();
//     });
//
// The first column of the statement is the code; every column is shown,
// captioned with its name in the result. Executa shows the window without
// waiting (Ativo() stays true until it closes) and calls back when it
// closes, with ModalResult mrOk (OK, Enter or a double click) or mrCancel
// (Cancelar, Escape, closing the window). Space or a click on the tick
// column ticks a row; the toolbar ticks all, none or inverts. The save and
// load buttons (ControlaVisibleGravarCarregar) keep a selection in a text
// file, one code a line, through the dialog service's file pickers. A file
// to load is read only up to TamanhoMaximoArquivo bytes: a larger one, or
// one with a line longer than TamanhoMaximoLinha characters, is no saved
// selection and is refused with a message, the ticks left as they were.

#include "platform/ui/TfrSimples_QZM.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

class QLabel;
class QToolButton;

namespace zorv {

class ClientDataSet;
class Connection;
class TDBGrid_Padrao_QZM;
class Toolbar;

class TfrLista_Selecao_Padrao_QZM : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrLista_Selecao_Padrao_QZM(QWidget *owner = nullptr);
    ~TfrLista_Selecao_Padrao_QZM() override;

    void SetTitulo(const QString &titulo);

    // --- rows and columns ---------------------------------------------------------
    // Drops the rows and the columns.
    void LimpaColunas();
    // Declares the columns by caption (the first is the code) and drops the rows.
    void SetColunas(const QStringList &captions);
    // Replaces the rows and columns with the statement's (values bound).
    void CarregaSQL(const QString &sql, const QVariantList &params = {}, Connection *c = nullptr);
    // A row: the code first, then the other columns' texts.
    void AddItem(const QStringList &valores, bool marcado = false);
    int ColunaCount() const { return int(m_captions.size()); }
    QString CaptionColuna(int coluna) const { return m_captions.value(coluna); }
    void SetLarguraColuna(int coluna, int largura);
    int LarguraColuna(int coluna) const;
    int Count() const;
    QString Codigo(int linha) const;
    QString Texto(int linha, int coluna) const;
    void SetListaHabilitada(bool on);

    // --- ticks ------------------------------------------------------------------
    bool Marcado(int linha) const;
    void SetMarcado(int linha, bool marcado);
    // Ticks exactly the rows of these codes (the others are unticked).
    void MarcaCodigos(const QStringList &codigos);
    void MarcaCodigos(const QString &codigosSeparadosPorVirgula);
    QStringList GetCodigosMarcados() const;
    QString GetCodigosMarcadosTexto() const { return GetCodigosMarcados().join(QLatin1Char(',')); }
    void SelecionarTodos();
    void TirarSelecao();
    void InverterSelecao();

    // --- saving a selection ----------------------------------------------------------
    // 1 MB holds some 95,000 codes of ten digits, more than anybody ticks by
    // hand; a code is never near a thousand characters.
    static constexpr qint64 TamanhoMaximoArquivo = 1024 * 1024;
    static constexpr int TamanhoMaximoLinha = 1000;

    void ControlaVisibleGravarCarregar(bool visivel = true);
    bool GravarSelecao(const QString &arquivo);
    // Ticks the codes of the file. False, with the reason in *erro (the
    // text shown to the user), when it cannot be read or is too large.
    bool CarregarSelecao(const QString &arquivo, QString *erro = nullptr);

    // --- showing ----------------------------------------------------------------------
    using TAoFechar = std::function<void(TfrLista_Selecao_Padrao_QZM &)>;
    void Executa(TAoFechar aoFechar = {});
    bool Ativo() const { return m_ativo; }
    int ModalResult() const { return m_resultado; }

    Toolbar *tbBarra = nullptr;
    QToolButton *spSelecionarTodos = nullptr;
    QToolButton *spTirarSelecao = nullptr;
    QToolButton *spInverterSelecao = nullptr;
    QToolButton *spGravar = nullptr;
    QToolButton *spCarregar = nullptr;
    TDBGrid_Padrao_QZM *grLista = nullptr;
    QLabel *lbMarcados = nullptr;
    Toolbar *tbBotoes = nullptr;
    QToolButton *spOK = nullptr;
    QToolButton *spCancelar = nullptr;

    virtual void spOKClick();
    virtual void spCancelarClick();

signals:
    void Concluido(bool ok);

protected:
    void FormKeyDown(QKeyEvent *event) override;
    void FormClose() override;

private:
    void recria();
    void atualizaContagem();
    void paraCadaLinha(const std::function<void(int linha)> &f);

    ClientDataSet *FLista = nullptr;
    QStringList m_captions;
    QList<int> m_larguras;
    bool m_ativo = false;
    int m_resultado = 0;
    bool m_fechando = false;
    TAoFechar m_aoFechar;
};

} // namespace zorv
